#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/scene/engine_service.h"

class Engine;
class SkeletalAnimation;

// Advances the enabled skeletal animations at the animation stage of the frame, by
// Time::deltaTime. Players join when enabled and leave when disabled or destroyed; one that
// joins during the stage is first advanced on the next frame.
class SkeletalAnimationService final : public EngineService {
 public:
  explicit SkeletalAnimationService(Engine& engine);

  void Add(SkeletalAnimation& player);
  void Remove(SkeletalAnimation& player);
  std::size_t playerCount() const;
  // While the stage runs, the number of its pass (from 1); 0 outside it.
  std::uint64_t runningPass() const { return running_ ? passes_ : 0; }

  void RunStage(FrameStage stage) override;

 private:
  // Players that leave during the stage leave a null behind, swept after it.
  std::vector<SkeletalAnimation*> players_;
  std::uint64_t passes_ = 0;
  bool running_ = false;
  bool holes_ = false;
};
