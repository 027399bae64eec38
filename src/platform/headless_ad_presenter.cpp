/*
 * Plays advertisements as state only: Open stores the handlers and the start time, and the Press
 * methods call those handlers. Remaining time is worked out on demand from Time::time, so no
 * per-frame update is needed.
 */
#include "platform/headless_ad_presenter.h"

#include <algorithm>
#include <utility>

#include "platform/time.h"

void HeadlessAdPresenter::Open(float countdownSeconds, std::function<void(bool watchedToEnd)> onClosed,
                               std::function<void()> onClicked) {
  onClosed_ = std::move(onClosed);
  onClicked_ = std::move(onClicked);
  openedAt_ = Time::time;
  countdown_ = countdownSeconds;
  open_ = true;
  ++openCount_;
}

// Drops both handlers without calling them, so only PressClose reports an ending.
void HeadlessAdPresenter::Close() {
  open_ = false;
  onClosed_ = nullptr;
  onClicked_ = nullptr;
}

void HeadlessAdPresenter::ShowBanner(Color background) {
  bannerBackground_ = background;
  bannerVisible_ = true;
}

float HeadlessAdPresenter::remainingSeconds() const {
  if (!open_) return 0;
  return std::max(0.f, countdown_ - static_cast<float>(Time::time - openedAt_));
}

void HeadlessAdPresenter::PressClose() {
  if (!open_) return;
  // With a countdown of 5, closing after 4 seconds reports false and after 5 reports true.
  bool watched = Time::time - openedAt_ >= countdown_;
  // Taken out first: the handler may open the next advertisement straight away.
  auto onClosed = std::move(onClosed_);
  Close();
  if (onClosed) onClosed(watched);
}

void HeadlessAdPresenter::PressAdvertisement() {
  if (open_ && onClicked_) onClicked_();
}
