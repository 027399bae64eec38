#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/base/listener_list.h"
#include "platform/base/vec.h"

// The codes the ad layer reports with its failures. A network may report codes of its own
// (the local network's forced failures use the number in its settings).
enum class AdError : int {
  NoFill = 1,          // the network had no advertisement for the request
  NotInitialized = 2,  // loaded before Initialize() succeeded
  UnknownUnit = 3,     // the unit id is not one of this format's units
  NotReady = 4,        // shown before a load finished
  AlreadyShowing = 5,  // a full-screen advertisement is on screen already
  NoPresenter = 6,     // there is nothing to draw the advertisement with
};

constexpr int ToCode(AdError error) { return static_cast<int>(error); }

// The ad mediation layer the game talks to: rewarded and interstitial advertisements per unit
// id, and a banner. Every answer comes as an event, and events are only ever delivered by
// DeliverEvents(), which the ad service calls at each stage of the frame: never from inside the
// call that caused them, so a handler may call back into the layer freely.
class AdSdk {
 public:
  // The events of one full-screen format, each with the unit id it concerns.
  struct FormatEvents {
    ListenerList<void(const std::string&)> loaded;
    ListenerList<void(const std::string&, int)> loadFailed;
    ListenerList<void(const std::string&)> displayed;
    ListenerList<void(const std::string&, int)> displayFailed;
    ListenerList<void(const std::string&)> clicked;
    ListenerList<void(const std::string&)> hidden;
  };

  virtual ~AdSdk() = default;

  virtual void SetKey(std::string key) = 0;
  // Answered by `initialized` once the layer can load.
  virtual void Initialize() = 0;

  virtual void LoadRewarded(const std::string& unitId) = 0;
  virtual bool IsRewardedReady(const std::string& unitId) const = 0;
  // `placement` names where in the game the offer was made ("revive", "double coins").
  virtual void ShowRewarded(const std::string& unitId, const std::string& placement) = 0;

  virtual void LoadInterstitial(const std::string& unitId) = 0;
  virtual bool IsInterstitialReady(const std::string& unitId) const = 0;
  virtual void ShowInterstitial(const std::string& unitId, const std::string& placement) = 0;

  // The banner sits at the bottom centre of the screen on the given background.
  virtual void CreateBanner(const std::string& unitId, Color background) = 0;
  virtual void ShowBanner(const std::string& unitId) = 0;
  virtual void HideBanner(const std::string& unitId) = 0;

  // Moves the layer's own timers on by `seconds`; the ad service calls it once a frame.
  virtual void Advance(float seconds) { (void)seconds; }

  // Delivers the events queued so far. Events that handlers cause wait for the next call.
  void DeliverEvents();
  bool hasQueuedEvents() const { return !queued_.empty(); }

  ListenerList<void()> initialized;
  FormatEvents rewarded;
  FormatEvents interstitial;
  // (unit id, reward label, amount): the player watched a rewarded advertisement to the end.
  ListenerList<void(const std::string&, const std::string&, int)> rewardReceived;

 protected:
  void Post(std::function<void()> delivery) { queued_.push_back(std::move(delivery)); }

 private:
  std::vector<std::function<void()>> queued_;
};
