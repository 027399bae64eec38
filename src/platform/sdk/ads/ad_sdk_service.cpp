#include "platform/sdk/ads/ad_sdk_service.h"

#include "platform/scene/time.h"

void AdSdkService::RunStage(FrameStage stage) {
  if (!sdk_) return;
  // Real time, not game time: a load does not take longer because a slow frame was clamped.
  if (stage == FrameStage::Input) sdk_->Advance(Time::unscaledDeltaTime);
  sdk_->DeliverEvents();
}
