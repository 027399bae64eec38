#pragma once
#include <memory>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/graphic.h"

class Sprite;
class Template;

// A component with one field of each kind that refers to something, for template tests. It
// notes at Awake whether its fields were already set.
class TemplateProbe : public Component {
 public:
  Ref<SceneObject> target;
  Ref<Graphic> graphic;
  std::vector<Ref<SceneObject>> targets;
  std::shared_ptr<Sprite> sprite;
  std::vector<std::shared_ptr<Sprite>> sprites;
  std::shared_ptr<const Template> spawn;
  int count = 0;

  int awakeCount = 0;
  bool targetSetAtAwake = false;

 protected:
  void Awake() override;
};
