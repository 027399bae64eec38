#pragma once
#include <functional>

#include "platform/ad_presenter.h"

// A presenter that draws nothing, for tests and headless runs: the caller presses its buttons.
// The countdown runs on game time (Time::time), so it moves with the frames stepped.
class HeadlessAdPresenter : public AdPresenter {
 public:
  void Open(float countdownSeconds, std::function<void(bool watchedToEnd)> onClosed,
            std::function<void()> onClicked) override;
  void Close() override;
  bool isOpen() const override { return open_; }
  void ShowBanner(Color background) override;
  void HideBanner() override { bannerVisible_ = false; }

  // The close button: ends the advertisement, watched to the end if the countdown ran out.
  void PressClose();
  void PressAdvertisement();

  // Seconds left on the countdown; 0 once it has run out or when nothing is open.
  float remainingSeconds() const;
  float countdownSeconds() const { return countdown_; }
  int openCount() const { return openCount_; }
  bool bannerVisible() const { return bannerVisible_; }
  Color bannerBackground() const { return bannerBackground_; }

 private:
  std::function<void(bool)> onClosed_;
  std::function<void()> onClicked_;
  double openedAt_ = 0;
  float countdown_ = 0;
  int openCount_ = 0;
  bool open_ = false;
  bool bannerVisible_ = false;
  Color bannerBackground_;
};
