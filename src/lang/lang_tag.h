#pragma once
#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

class Image;
class RawImage;
class Text;

// Put beside a label, an image or a raw image in a template: when it starts it shows the
// current language's text of `id`, or the current language's version of the picture (same
// file name under "_LangImages/<language>/"), and it is refreshed whenever the language changes.
class LangTag : public Component {
 public:
  enum class TagType { Text = 0, Image = 1, RawImage = 2 };

  std::int32_t id = 0;  // the row of the language table, for a Text tag
  TagType tp = TagType::Text;
  // Found on the tag's own object when it starts, by `tp`.
  Ref<::Text> myText;
  Ref<::Image> image;
  Ref<::RawImage> rawImage;

  // Shows the current language's text or picture again.
  void Init();

 protected:
  // Shows the current language as soon as the object shows, so that a label switched on during a
  // frame is never drawn in the template's words first; registering waits for Start.
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Finds the component `tp` names on the tag's own object.
  void TakeComponent();
  bool HasComponent() const;
};
