/*
 * Plays an advertisement as state alone: Open stores the handlers and the start time, and the
 * countdowns are worked out from the game time passed since then. Close drops both handlers
 * without calling them, so only PressClose reports an ending.
 */
#include "platform/testing/headless_ad_presenter.h"

#include <algorithm>
#include <utility>

#include "platform/scene/time.h"

bool HeadlessAdPresenter::Open(const Showing& showing, std::function<void(bool watchedToEnd)> onClosed,
                               std::function<void()> onClicked) {
  onClosed_ = std::move(onClosed);
  onClicked_ = std::move(onClicked);
  openedAt_ = Time::time;
  showing_ = showing;
  open_ = true;
  ++openCount_;
  return true;
}

void HeadlessAdPresenter::Close() {
  open_ = false;
  onClosed_ = nullptr;
  onClicked_ = nullptr;
}

void HeadlessAdPresenter::ShowBanner(Color background) {
  bannerBackground_ = background;
  bannerVisible_ = true;
}

float HeadlessAdPresenter::elapsed() const { return static_cast<float>(Time::time - openedAt_); }

float HeadlessAdPresenter::remainingSeconds() const {
  if (!open_) return 0;
  return std::max(0.f, showing_.rewardSeconds - elapsed());
}

bool HeadlessAdPresenter::closeAvailable() const { return open_ && elapsed() >= showing_.closeDelaySeconds; }

void HeadlessAdPresenter::PressClose() {
  if (!closeAvailable()) return;
  // With a close delay of 5 and a reward time of 30, pressing at 10 seconds reports false and at
  // 30 reports true.
  bool watched = elapsed() >= showing_.rewardSeconds;
  // Taken out first: the handler may open the next advertisement straight away.
  auto onClosed = std::move(onClosed_);
  // Closing before the call keeps this from wiping out an advertisement the handler opens.
  Close();
  if (onClosed) onClosed(watched);
}

void HeadlessAdPresenter::PressAdvertisement() {
  if (open_ && onClicked_) onClicked_();
}
