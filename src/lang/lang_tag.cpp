/*
 * Keeps one label or picture in step with the current language. Enabling finds the component
 * chosen by `tp` and refreshes it, Start puts the tag in the shared list Lang::langTags, and from
 * then on a language change calls Init on it until OnDestroy takes it out.
 */
#include "lang/lang_tag.h"

#include <algorithm>
#include <string>

#include "lang/lang.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/scene/component_fields.h"
#include "platform/scene/scene_object.h"
#include "platform/system/log.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"

namespace {
// "UI/title" gives "title": the localised copies keep the picture's own file name.
std::string FileName(const Sprite& picture) {
  const std::string& name = picture.name();
  const std::size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}
}  // namespace

void LangTag::TakeComponent() {
  switch (tp) {
    case TagType::Text: myText = GetComponent<::Text>(); break;
    case TagType::Image: image = GetComponent<::Image>(); break;
    case TagType::RawImage: rawImage = GetComponent<::RawImage>(); break;
  }
}

bool LangTag::HasComponent() const {
  switch (tp) {
    case TagType::Text: return bool(myText);
    case TagType::Image: return bool(image);
    case TagType::RawImage: return bool(rawImage);
  }
  return false;
}

void LangTag::OnEnable() {
  TakeComponent();
  // A tag without its component says so once, when it starts.
  if (HasComponent()) Init();
}

// Joins the list before refreshing, so a language switch set off by this tag's own Init reaches it
// too.
void LangTag::Start() {
  Lang::langTags.push_back(Ref<LangTag>(this));
  TakeComponent();
  Init();
}

void LangTag::OnDestroy() {
  // Also sweeps out references whose tag is already gone.
  std::erase_if(Lang::langTags, [this](const Ref<LangTag>& tag) { return !tag || tag.get() == this; });
}

void LangTag::Init() {
  switch (tp) {
    case TagType::Text:
      if (!myText) {
        Log::Error("LangTag myText is null");
        return;
      }
      // Get may switch the whole game to English when the row lacks the current language. That
      // runs Init on the registered tags, this one included, before Get returns the English text.
      myText->text = Lang::Get(id);
      return;
    case TagType::Image:
      if (!image) {
        Log::Error("LangTag image is null");
        return;
      }
      // The lookup uses the file name of the picture now shown, so a localised copy must keep that
      // name to be found again.
      if (image->sprite)
        if (auto sprite = Lang::GetLangImage<Sprite>(FileName(*image->sprite), false)) image->sprite = sprite;
      return;
    case TagType::RawImage:
      if (!rawImage) {
        Log::Error("LangTag rawImage is null");
        return;
      }
      if (rawImage->texture)
        if (auto texture = Lang::GetLangImage<Texture>(FileName(*rawImage->texture), false))
          rawImage->texture = texture;
      return;
  }
}

static const auto registered =
    ComponentRegistry::Define<LangTag>("LangTag").field("id", &LangTag::id).field("tp", &LangTag::tp);
