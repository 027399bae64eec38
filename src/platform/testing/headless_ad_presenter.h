#pragma once
#include <functional>

#include "platform/sdk/ads/ad_presenter.h"

// A presenter that draws nothing, for tests and headless runs: the caller presses its buttons.
// The countdowns run on game time (Time::time), so they move with the frames stepped.
class HeadlessAdPresenter : public AdPresenter {
 public:
  bool Open(const Showing& showing, std::function<void(bool watchedToEnd)> onClosed,
            std::function<void()> onClicked) override;
  void Close() override;
  bool isOpen() const override { return open_; }
  void ShowBanner(Color background) override;
  void HideBanner() override { bannerVisible_ = false; }

  // The close button: once it is out, ends the advertisement, watched to the end if the reward
  // countdown ran out. Before that it does nothing, as there is no button to press.
  void PressClose();
  void PressAdvertisement();

  // Seconds left on the reward countdown; 0 once it has run out or when nothing is open.
  float remainingSeconds() const;
  bool closeAvailable() const;
  // What the last advertisement opened was told.
  const Showing& showing() const { return showing_; }
  int openCount() const { return openCount_; }
  bool bannerVisible() const { return bannerVisible_; }
  Color bannerBackground() const { return bannerBackground_; }

 private:
  float elapsed() const;

  std::function<void(bool)> onClosed_;
  std::function<void()> onClicked_;
  double openedAt_ = 0;
  Showing showing_;
  int openCount_ = 0;
  bool open_ = false;
  bool bannerVisible_ = false;
  Color bannerBackground_;
};
