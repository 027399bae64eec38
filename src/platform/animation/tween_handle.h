#pragma once
#include <cstdint>
#include <functional>

#include "platform/base/ease.h"

class TweenManager;

// The tween just started, for setting it up right away:
//   Tween::Move(star, target, 0.4f).SetEase(Ease::OutBack).OnComplete([this] { Land(); });
// It reads as inactive once the tween has ended (a later tween reusing the record is not
// touched), and it must not outlive the engine that runs the tween.
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(TweenManager* manager, std::uint32_t slot, std::uint32_t generation)
      : manager_(manager), slot_(slot), generation_(generation) {}

  // Runs once when the tween reaches its end (or is killed with completing), never when its
  // target is destroyed first.
  TweenHandle& OnComplete(std::function<void()> callback);
  // Ease::Unset plays the default ease.
  TweenHandle& SetEase(Ease ease);
  // Seconds to wait before the tween starts; it reads its start value when the wait is over.
  TweenHandle& SetDelay(float seconds);
  bool isActive() const;
  // Ends this tween alone, as Tween::Kill ends all of a target's: left where it is with no
  // callback, or, with `complete`, at its end value with its callback run.
  void Kill(bool complete = false);

 private:
  TweenManager* manager_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};
