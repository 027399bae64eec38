#pragma once
#include <functional>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/sdk/ads/ad_presenter.h"

class Text;

// The full-screen advertisement while it is up: it counts the reward down on its countdown
// text, brings the close button out after the close delay and tells the ad network how the
// showing ended. It sits on the panel's root, so taking the panel down ends the showing.
class AdPanel : public Component {
 public:
  Ref<Text> countdownText;
  Ref<SceneObject> closeButton;

  // Starts the countdowns; they run from the next frame on.
  void Begin(const AdPresenter::Showing& showing, std::function<void(bool watchedToEnd)> onClosed,
             std::function<void()> onClicked);
  // The close button: takes the panel down and reports whether the reward was earned. Nothing
  // happens before the close button is out.
  void PressClose();
  // The advertisement itself was tapped.
  void PressAdvertisement();
  // Takes the panel down without a report.
  void Dismiss();

  // Always true for an interstitial, which has no reward to wait for.
  bool rewardEarned() const;
  bool closeAvailable() const { return elapsed_ >= showing_.closeDelaySeconds; }

 protected:
  void Update() override;
  // Taken down with its canvas (a scene change): the network still hears that it closed, or it
  // would wait for this showing for ever and refuse every later one.
  void OnDestroy() override;

 private:
  void Refresh();
  std::string CountdownLine() const;

  AdPresenter::Showing showing_;
  std::function<void(bool)> onClosed_;
  std::function<void()> onClicked_;
  float elapsed_ = 0;
  int openedFrame_ = 0;
};
