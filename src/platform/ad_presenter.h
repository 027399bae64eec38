#pragma once
#include <functional>

#include "platform/vec.h"

// What the local ad network draws with: a full-screen advertisement over the game with a
// countdown and a close button, and the banner strip at the bottom centre.
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;

  // Puts the advertisement on screen. The player may close it at any time; `onClosed` gets true
  // only when the countdown had run out by then. `onClicked` is for a tap on the advertisement
  // itself. Neither may be called from inside Open().
  virtual void Open(float countdownSeconds, std::function<void(bool watchedToEnd)> onClosed,
                    std::function<void()> onClicked) = 0;
  // Takes the advertisement down without calling onClosed (the network is going away).
  virtual void Close() = 0;
  virtual bool isOpen() const = 0;

  virtual void ShowBanner(Color background) = 0;
  virtual void HideBanner() = 0;
};
