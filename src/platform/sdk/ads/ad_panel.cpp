#include "platform/sdk/ads/ad_panel.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "platform/scene/time.h"
#include "platform/ui/text.h"

void AdPanel::Begin(const AdPresenter::Showing& showing, std::function<void(bool watchedToEnd)> onClosed,
                    std::function<void()> onClicked) {
  showing_ = showing;
  onClosed_ = std::move(onClosed);
  onClicked_ = std::move(onClicked);
  elapsed_ = 0;
  openedFrame_ = Time::frameCount;
  Refresh();
}

bool AdPanel::rewardEarned() const { return !showing_.rewarded || elapsed_ >= showing_.rewardSeconds; }

void AdPanel::Update() {
  // The player's own seconds: a slow frame that game time clamps still counts in full. The frame
  // it opened in does not count, as the player saw none of it.
  if (Time::frameCount > openedFrame_) elapsed_ += Time::unscaledDeltaTime;
  Refresh();
}

std::string AdPanel::CountdownLine() const {
  if (showing_.rewarded) {
    if (rewardEarned()) return "Reward earned";
    return fmt::format("Reward in {}", static_cast<int>(std::ceil(showing_.rewardSeconds - elapsed_)));
  }
  if (closeAvailable()) return "";
  return fmt::format("Close in {}", static_cast<int>(std::ceil(showing_.closeDelaySeconds - elapsed_)));
}

void AdPanel::Refresh() {
  if (countdownText) {
    std::string line = CountdownLine();
    if (countdownText->text != line) countdownText->text = std::move(line);
  }
  if (closeButton) closeButton->SetActive(closeAvailable());
}

void AdPanel::PressClose() {
  if (!closeAvailable() || !onClosed_) return;
  bool watched = rewardEarned();
  // Taken out first: the handler may open the next advertisement straight away.
  auto onClosed = std::move(onClosed_);
  Dismiss();
  onClosed(watched);
}

void AdPanel::PressAdvertisement() {
  if (!onClicked_) return;
  auto onClicked = onClicked_;  // a copy, in case the handler takes the panel down
  onClicked();
}

void AdPanel::Dismiss() {
  onClosed_ = nullptr;
  onClicked_ = nullptr;
  sceneObject().Destroy();
}

void AdPanel::OnDestroy() {
  if (!onClosed_) return;
  auto onClosed = std::move(onClosed_);
  onClicked_ = nullptr;
  onClosed(rewardEarned());
}
