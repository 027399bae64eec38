/*
 * Replaces the running scene with one loaded from a scene file; the shorter overload takes the
 * shared Resources instance.
 */
#include "platform/scene_loader.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/template.h"

bool SceneLoader::Load(Engine& engine, std::string_view path) { return Load(engine, Resources::instance(), path); }

bool SceneLoader::Load(Engine& engine, Resources& resources, std::string_view path) {
  std::shared_ptr<const Template> scene = resources.LoadTemplate(path);
  if (!scene) return false;
  if (!scene->isScene()) {
    Log::Error(scene->file() + ": expected a scene file, { \"roots\": [...] }");
    return false;
  }
  // Comes after both checks, so a failed load leaves the current scene as it was.
  engine.ClearScene();
  scene->InstantiateRoots(engine, nullptr);
  return true;
}
