#include "platform/resources/scene_load_service.h"

#include "platform/resources/scene_load_operation.h"
#include "platform/resources/template.h"
#include "platform/scene/engine.h"

void SceneLoadService::EndFrame() {
  // The first operation allowed to switch wins; one switched scene per frame is plenty.
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    std::shared_ptr<SceneLoadOperation> operation = pending_[i];
    if (!operation->allowSceneActivation) continue;
    pending_.erase(pending_.begin() + std::ptrdiff_t(i));
    engine_.ClearScene();
    operation->scene_->InstantiateRoots(engine_, nullptr);
    operation->scene_.reset();
    operation->succeeded_ = true;
    operation->done_ = true;
    return;
  }
}
