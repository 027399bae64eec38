#pragma once
#include <memory>
#include <optional>

#include "platform/scene/engine_service.h"
#include "platform/sdk/ads/ad_sdk.h"
#include "platform/sdk/ads/ad_settings.h"

class Engine;

// Holds the game's ad layer and runs it on frame time: its timers move on at the input stage,
// and its queued events are delivered at every stage, so an answer to a call made during
// Update arrives later in the same frame. Reach it through engine.service<AdSdkService>().
class AdSdkService : public EngineService {
 public:
  explicit AdSdkService(Engine& engine) { (void)engine; }

  // Replaces the layer; not from inside one of its own event handlers. `settings`, the ones the
  // layer was made from, are kept for the game's key and unit ids, so the file is read once.
  void Install(std::unique_ptr<AdSdk> sdk, std::optional<AdSettings> settings = std::nullopt) {
    sdk_ = std::move(sdk);
    settings_ = std::move(settings);
  }
  AdSdk* sdk() const { return sdk_.get(); }
  // The settings given with the layer; null when none were.
  const AdSettings* settings() const { return settings_ ? &*settings_ : nullptr; }

  void RunStage(FrameStage stage) override;

 private:
  std::unique_ptr<AdSdk> sdk_;
  std::optional<AdSettings> settings_;
};
