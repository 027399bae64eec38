/*
 * Each call looks its record up again by slot and generation, so a default handle, or one whose
 * tween has ended, changes nothing. The setters return the handle itself either way, which keeps
 * chains valid.
 */
#include "platform/animation/tween_handle.h"

#include <algorithm>

#include "platform/animation/tween_manager.h"

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (TweenManager::Record* r = manager_ ? manager_->Find(slot_, generation_) : nullptr)
    r->onComplete = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (TweenManager::Record* r = manager_ ? manager_->Find(slot_, generation_) : nullptr) r->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  // A negative delay counts as none.
  if (TweenManager::Record* r = manager_ ? manager_->Find(slot_, generation_) : nullptr)
    r->delay = std::max(seconds, 0.f);
  return *this;
}

void TweenHandle::Kill(bool complete) {
  // End takes a bare slot, so the generation must be checked first or a later tween reusing the
  // slot would be ended.
  if (manager_ && manager_->Find(slot_, generation_)) manager_->End(slot_, complete);
}

bool TweenHandle::isActive() const { return manager_ && manager_->Find(slot_, generation_) != nullptr; }
