/*
 * Loads a file as a scene template, then either switches to it on the spot or hands it to
 * SceneLoadService as an operation. Both ways go through LoadScene and reach for the engine only
 * with a checked scene in hand.
 */
#include "platform/resources/scene_loader.h"

#include "platform/resources/resources.h"
#include "platform/resources/scene_load_operation.h"
#include "platform/resources/scene_load_service.h"
#include "platform/resources/template.h"
#include "platform/scene/engine.h"
#include "platform/system/log.h"

bool SceneLoader::Load(Engine& engine, std::string_view path) { return Load(engine, Resources::instance(), path); }

namespace {

std::shared_ptr<const Template> LoadScene(Resources& resources, std::string_view path) {
  std::shared_ptr<const Template> scene = resources.LoadTemplate(path);
  // LoadTemplate takes single-root templates as well, so a file that loaded well can still be the
  // wrong kind.
  if (scene && !scene->isScene()) {
    Log::Error(scene->file() + ": expected a scene file, { \"roots\": [...] }");
    return nullptr;
  }
  return scene;
}

}  // namespace

bool SceneLoader::Load(Engine& engine, Resources& resources, std::string_view path) {
  std::shared_ptr<const Template> scene = LoadScene(resources, path);
  if (!scene) return false;
  engine.ClearScene();
  scene->InstantiateRoots(engine, nullptr);
  return true;
}

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadAsync(Engine& engine, std::string_view path) {
  return LoadAsync(engine, Resources::instance(), path);
}

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadAsync(Engine& engine, Resources& resources,
                                                           std::string_view path) {
  auto operation = std::make_shared<SceneLoadOperation>();
  operation->path_ = std::string(path);
  operation->scene_ = LoadScene(resources, path);
  if (!operation->scene_) {
    // Never queued: SceneLoadService::EndFrame uses scene_ without a null check.
    operation->done_ = true;
    return operation;
  }
  // The queue shares ownership, so the switch still happens when the caller drops the operation.
  engine.service<SceneLoadService>().Queue(operation);
  return operation;
}
