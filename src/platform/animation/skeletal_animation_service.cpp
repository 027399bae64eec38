/*
 * Keeps the list of enabled players and advances them once per animation stage. Each stage gets a
 * new pass number, which players use to recognise tracks changed while it runs.
 */
#include "platform/animation/skeletal_animation_service.h"

#include <algorithm>

#include "platform/animation/skeletal_animation.h"
#include "platform/scene/time.h"

SkeletalAnimationService::SkeletalAnimationService(Engine&) {}

void SkeletalAnimationService::Add(SkeletalAnimation& player) {
  // A player listed twice would advance twice per frame.
  if (std::find(players_.begin(), players_.end(), &player) == players_.end()) players_.push_back(&player);
}

void SkeletalAnimationService::Remove(SkeletalAnimation& player) {
  auto it = std::find(players_.begin(), players_.end(), &player);
  if (it == players_.end()) return;
  // Erasing now would shift later players under the running index and skip one. A player that
  // rejoins in the same stage is appended, beyond the count being walked.
  if (running_) {
    *it = nullptr;
    holes_ = true;
  } else {
    players_.erase(it);
  }
}

std::size_t SkeletalAnimationService::playerCount() const {
  return static_cast<std::size_t>(std::count_if(players_.begin(), players_.end(), [](auto* p) { return p; }));
}

void SkeletalAnimationService::RunStage(FrameStage stage) {
  if (stage != FrameStage::Animation) return;
  // Counted up before use, so 0 stays free to mean "outside the stage".
  ++passes_;
  running_ = true;
  const float dt = Time::deltaTime;
  // Completion handlers may enable, disable or destroy players: walk by index, up to the count
  // at the start, and read each entry afresh.
  const std::size_t count = players_.size();
  for (std::size_t i = 0; i < count; ++i)
    if (SkeletalAnimation* player = players_[i]) player->Advance(dt, passes_);
  running_ = false;
  if (holes_) {
    std::erase(players_, nullptr);
    holes_ = false;
  }
}
