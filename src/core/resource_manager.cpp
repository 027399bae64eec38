/*
 * Passes every load to the shared resource loader; templates are also instantiated into the
 * current engine, with failure reported as null or as an exception.
 */
#include "core/resource_manager.h"

#include "platform/resources/resources.h"
#include "platform/resources/template.h"
#include "platform/scene/engine.h"

SceneObject* ResourceManager::GetSceneObject(const std::string& path) {
  SceneObject* clone = FindSceneObject(path);
  // The loader's error text is read here, before another load is requested, and becomes the
  // exception's message.
  if (!clone) throw MissingTemplate(Resources::instance().lastError());
  return clone;
}

SceneObject* ResourceManager::FindSceneObject(const std::string& path) {
  std::shared_ptr<const Template> found = Resources::instance().LoadTemplate(path);
  // Engine::current() is evaluated only for a loaded template.
  return found ? found->Instantiate(Engine::current()) : nullptr;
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
