#include "core/resource_manager.h"

#include "platform/resources/resources.h"
#include "platform/resources/template.h"
#include "platform/scene/engine.h"
#include "platform/scene/rect_transform.h"
#include "platform/scene/scene_object.h"

std::shared_ptr<const Template> ResourceManager::Require(const std::string& path) {
  std::shared_ptr<const Template> found = Resources::instance().LoadTemplate(path);
  if (!found) throw MissingTemplate("no template " + path);
  return found;
}

SceneObject* ResourceManager::GetSceneObject(const std::string& path) {
  return Require(path)->Instantiate(Engine::current());
}

std::shared_ptr<const Template> ResourceManager::GetSceneObjectOriginal(const std::string& path) {
  return Resources::instance().LoadTemplate(path);
}

SceneObject* ResourceManager::GetSceneObjectByInfo(const std::string& path, SceneObject* pa, Vec3 born) {
  SceneObject* clone = Require(path)->Instantiate(Engine::current(), pa);
  RectTransform& rect = clone->transform;
  rect.SetWorldPlacement(born, 0, rect.lossyScale());
  return clone;
}

std::optional<std::string> ResourceManager::GetTextAsset(const std::string& path) {
  return Resources::instance().LoadText(path);
}

std::shared_ptr<Sprite> ResourceManager::GetSprite(const std::string& path) {
  return Resources::instance().LoadSprite(path);
}

std::shared_ptr<AudioClip> ResourceManager::GetAudioClip(const std::string& path) {
  return Resources::instance().LoadAudioClip(path);
}
