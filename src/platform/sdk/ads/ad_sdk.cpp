#include "platform/sdk/ads/ad_sdk.h"

void AdSdk::DeliverEvents() {
  if (queued_.empty()) return;
  // A local batch, so that a handler that queues (or even delivers) events cannot disturb it.
  std::vector<std::function<void()>> batch;
  batch.swap(queued_);
  for (auto& delivery : batch) delivery();
}
