#pragma once
#include <functional>

#include "platform/base/vec.h"

// What the local ad network draws with: a full-screen advertisement over the game with a
// countdown and a close button, and the banner strip at the bottom centre.
class AdPresenter {
 public:
  // How one full-screen advertisement behaves, from the ad settings.
  struct Showing {
    bool rewarded = false;
    // Rewarded: the countdown the player lets run out to earn the reward.
    float rewardSeconds = 0;
    // The close button comes out this long after the advertisement opens.
    float closeDelaySeconds = 0;
  };

  virtual ~AdPresenter() = default;

  // Puts the advertisement on screen; false, with nothing shown and nothing ever called, when
  // there is nowhere to show it. The player may close it once its close button is out;
  // `onClosed` gets true only when the reward countdown had run out by then (always for an
  // interstitial). `onClicked` is for a tap on the advertisement itself. Neither may be called
  // from inside Open().
  virtual bool Open(const Showing& showing, std::function<void(bool watchedToEnd)> onClosed,
                    std::function<void()> onClicked) = 0;
  // Takes the advertisement down without calling onClosed (the network is going away).
  virtual void Close() = 0;
  virtual bool isOpen() const = 0;

  virtual void ShowBanner(Color background) = 0;
  virtual void HideBanner() = 0;
};
