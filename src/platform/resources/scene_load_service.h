#pragma once
#include <memory>
#include <vector>

#include "platform/scene/engine_service.h"

class Engine;
class SceneLoadOperation;

// Carries out the scene switches of SceneLoader::LoadAsync at the end of a frame.
class SceneLoadService : public EngineService {
 public:
  explicit SceneLoadService(Engine& engine) : engine_(engine) {}
  void Queue(std::shared_ptr<SceneLoadOperation> operation) { pending_.push_back(std::move(operation)); }
  void RunStage(FrameStage) override {}
  void EndFrame() override;

 private:
  Engine& engine_;
  std::vector<std::shared_ptr<SceneLoadOperation>> pending_;
};
