/*
 * Drives the ad layer by its events: Awake subscribes and starts it, the initialized event leads
 * to the first rewarded load, and later events ask for the next load or answer the caller of
 * ShowRewardAd. The handlers read the callback, placement name and reward flag that ShowRewardAd
 * stored, so these describe the latest showing. Failed loads come back through Invoke, under the
 * names registered at the bottom. Interstitials follow the same cycle once
 * InitializeInterstitialAds has been called.
 */
#include "ads/ad_manager.h"

#include <cmath>
#include <filesystem>
#include <optional>

#include "core/event_tracker.h"
#include "platform/resources/resources.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/sdk/ads/ad_sdk.h"
#include "platform/sdk/ads/ad_sdk_service.h"
#include "platform/sdk/ads/ad_settings.h"
#include "platform/system/log.h"

namespace {
constexpr const char* kSettings = "Settings/ads";
constexpr const char* kLoadRewarded = "LoadRewardedAd";
constexpr const char* kLoadInterstitial = "LoadInterstitial";

// Adds `listener` to `list` and keeps the way to take it off again.
template <class List, class Listener>
void Subscribe(List& list, Listener listener, std::vector<std::function<void()>>& unsubscribe) {
  ListenerHandle handle = list.Add(std::move(listener));
  // The closure holds the list by reference, so it may run only while the layer owning that list
  // exists; OnDestroy checks this before calling it.
  unsubscribe.push_back([&list, handle] { list.Remove(handle); });
}
}  // namespace

float AdManager::RetryDelay(int attempt) { return std::ldexp(1.f, attempt); }

// Looked up afresh on each call because the layer can be replaced or absent; callers must test for
// null.
AdSdk* AdManager::sdk() const { return sceneObject().engine().service<AdSdkService>().sdk(); }

void AdManager::Awake() {
  // Set before the early return below, so that without an ad layer the game still reaches
  // ShowRewardAd and gets its "noready".
  instance = this;
  LoadSettings();
  AdSdk* ads = sdk();
  if (!ads) {
    Log::Error("AdManager: the game has no ad layer; every advertisement reports \"noready\"");
    return;
  }
  subscribedTo_ = ads;
  // Subscribed before Initialize, so that a layer reporting itself ready during that call is still
  // heard.
  Subscribe(
      ads->initialized, [this] { OnInitialized(); }, unsubscribe_);
  ads->SetKey(YOUR_SDK_KEY_HERE);
  ads->Initialize();
}

void AdManager::OnDestroy() {
  // The layer outlives the scene; once it is replaced, its lists have gone with it.
  if (sdk() == subscribedTo_)
    for (auto& off : unsubscribe_) off();
  unsubscribe_.clear();
}

void AdManager::LoadSettings() {
  // The ad layer was usually made from the same file, which was read for it.
  const AdSettings* settings = sceneObject().engine().service<AdSdkService>().settings();
  // Declared outside the block because `settings` may point into it until the ids are copied
  // below.
  std::optional<AdSettings> read;
  if (!settings) {
    std::optional<std::filesystem::path> file = Resources::instance().Resolve(kSettings, {".json"});
    if (!file) {
      Log::Error(std::string(kSettings) + ".json: missing; no advertisement can load");
      return;
    }
    read = AdSettings::Load(file->string());
    if (!read) return;  // the loader has said what is wrong with the file
    settings = &*read;
  }
  YOUR_SDK_KEY_HERE = settings->sdkKey;
  rewardedAdUnitId = settings->rewardedUnitId;
  interstitialAdUnitId = settings->interstitialUnitId;
  bannerAdUnitId = settings->bannerUnitId;
}

void AdManager::OnInitialized() {
  bInitOk = true;
  InitializeRewardedAds();
}

// Meant to run once per ad layer: a second call would subscribe the handlers again, and one failed
// load would then count as two.
void AdManager::InitializeRewardedAds() {
  AdSdk* ads = sdk();
  if (!ads) return;
  AdSdk::FormatEvents& events = ads->rewarded;
  Subscribe(
      events.loaded, [this](const std::string&) { retryAttemptReward = 0; }, unsubscribe_);
  Subscribe(
      events.loadFailed, [this](const std::string&, int) { OnRewardedLoadFailed(); }, unsubscribe_);
  Subscribe(
      events.displayFailed, [this](const std::string&, int) { OnRewardedDisplayFailed(); }, unsubscribe_);
  Subscribe(
      events.displayed, [this](const std::string&) { EventTracker::TrackEvent("Ad_Suc_" + _rewardEventTrackName, ""); },
      unsubscribe_);
  Subscribe(
      events.clicked, [](const std::string&) {}, unsubscribe_);
  Subscribe(
      events.hidden, [this](const std::string&) { OnRewardedHidden(); }, unsubscribe_);
  Subscribe(
      ads->rewardReceived, [this](const std::string&, const std::string&, int) { OnRewardReceived(); }, unsubscribe_);
  LoadRewardedAd();
}

void AdManager::LoadRewardedAd() {
  if (AdSdk* ads = sdk()) ads->LoadRewarded(rewardedAdUnitId);
}

void AdManager::OnRewardedLoadFailed() {
  // Counted before the delay is worked out, so the first failure waits 2^1 = 2 seconds and the
  // third 2^3 = 8; a successful load sets the count back to 0.
  ++retryAttemptReward;
  Invoke(kLoadRewarded, RetryDelay(retryAttemptReward));
}

void AdManager::OnRewardedDisplayFailed() {
  LoadRewardedAd();
  if (_rewardCall) _rewardCall("fail");
}

void AdManager::OnRewardedHidden() {
  LoadRewardedAd();
  // Success depends on OnRewardReceived having set the flag before the advertisement is hidden.
  if (bRewardOk && _rewardCall) _rewardCall("succ");
}

void AdManager::OnRewardReceived() {
  bRewardOk = true;
  EventTracker::TrackEvent("Ad_Reward_" + _rewardEventTrackName, "");
}

void AdManager::ShowRewardAd(EndCall endcall, const std::string& placement) {
  EventTracker::TrackEvent("Ad_Click_" + placement, "");
  AdSdk* ads = sdk();
  if (ads && ads->IsRewardedReady(rewardedAdUnitId)) {
    // Stored before ShowRewarded, since the events it sets off read all three. Clearing the flag
    // keeps a reward earned in an earlier showing from counting for this one.
    _rewardCall = std::move(endcall);
    _rewardEventTrackName = placement;
    bRewardOk = false;
    ads->ShowRewarded(rewardedAdUnitId, placement);
    return;
  }
  // Still holds the caller's function: it is moved from only in the branch that returns. While a
  // retry is pending, further asks get this answer without raising the count or lengthening the
  // wait.
  if (endcall) endcall("noready");
  // Asking while nothing is loaded counts as one more failed load, so it waits for the retry.
  if (!IsInvoking(kLoadRewarded)) OnRewardedLoadFailed();
}

void AdManager::InitializeInterstitialAds() {
  AdSdk* ads = sdk();
  if (!ads) return;
  AdSdk::FormatEvents& events = ads->interstitial;
  Subscribe(
      events.loaded, [this](const std::string&) { retryAttemptInterstitial = 0; }, unsubscribe_);
  // Keeps its own count, apart from the rewarded one; the increment comes first, so the waits are
  // again 2, 4, 8 seconds.
  Subscribe(
      events.loadFailed,
      [this](const std::string&, int) { Invoke(kLoadInterstitial, RetryDelay(++retryAttemptInterstitial)); },
      unsubscribe_);
  Subscribe(
      events.displayFailed, [this](const std::string&, int) { LoadInterstitial(); }, unsubscribe_);
  Subscribe(
      events.hidden, [this](const std::string&) { LoadInterstitial(); }, unsubscribe_);
  LoadInterstitial();
}

void AdManager::LoadInterstitial() {
  if (AdSdk* ads = sdk()) ads->LoadInterstitial(interstitialAdUnitId);
}

void AdManager::ShowInterstitialsAd() {
  AdSdk* ads = sdk();
  if (ads && ads->IsInterstitialReady(interstitialAdUnitId)) ads->ShowInterstitial(interstitialAdUnitId, "");
}

void AdManager::InitializeBannerAds() {
  if (AdSdk* ads = sdk()) ads->CreateBanner(bannerAdUnitId, Color{0, 0, 0, 1});
}

void AdManager::ShowBanner() {
  if (AdSdk* ads = sdk()) ads->ShowBanner(bannerAdUnitId);
}

void AdManager::HideBanner() {
  if (AdSdk* ads = sdk()) ads->HideBanner(bannerAdUnitId);
}

// Invoke is given these same constants, so a retry finds its method by name; registering under
// another name would break the link.
static const auto registered = ComponentRegistry::Define<AdManager>("AdManager")
                                   .op(kLoadRewarded, &AdManager::LoadRewardedAd)
                                   .op(kLoadInterstitial, &AdManager::LoadInterstitial);
