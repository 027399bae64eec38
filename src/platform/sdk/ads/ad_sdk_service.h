#pragma once
#include <memory>

#include "platform/scene/engine_service.h"
#include "platform/sdk/ads/ad_sdk.h"

class Engine;

// Holds the game's ad layer and runs it on frame time: its timers move on at the input stage,
// and its queued events are delivered at every stage, so an answer to a call made during
// Update arrives later in the same frame. Reach it through engine.service<AdSdkService>().
class AdSdkService : public EngineService {
 public:
  explicit AdSdkService(Engine& engine) { (void)engine; }

  // Replaces the layer; not from inside one of its own event handlers.
  void Install(std::unique_ptr<AdSdk> sdk) { sdk_ = std::move(sdk); }
  AdSdk* sdk() const { return sdk_.get(); }

  void RunStage(FrameStage stage) override;

 private:
  std::unique_ptr<AdSdk> sdk_;
};
