#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/base/listener_list.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

class AdSdk;

// The game's only door to advertising. It starts the ad layer, keeps one rewarded advertisement
// loaded at all times (a new load after every showing, failed loads retried after 2, 4, 8...
// seconds) and shows it for a named placement, telling the caller how it went:
//   "succ"     the player earned the reward and closed the advertisement;
//   "fail"     the loaded advertisement could not be displayed;
//   "noready"  nothing was loaded; said before ShowRewardAd returns.
// A showing closed before its reward tells the caller nothing. Interstitials and the banner are
// prepared here too, though no screen of the game shows them yet. The component sits in the
// first scene; the game reaches it through `instance`.
class AdManager : public Component {
 public:
  using EndCall = std::function<void(const std::string& result)>;

  static inline Ref<AdManager> instance;

  // The key and unit ids come from the ad settings ("Settings/ads").
  std::string YOUR_SDK_KEY_HERE;
  bool bInitOk = false;
  bool bRewardOk = false;
  std::string interstitialAdUnitId;
  std::string rewardedAdUnitId;
  std::string bannerAdUnitId;
  int retryAttemptInterstitial = 0;
  int retryAttemptReward = 0;

  // Every call sends "Ad_Click_" + placement first, ready or not.
  void ShowRewardAd(EndCall endcall, const std::string& placement);
  void ShowInterstitialsAd();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void CreateAds() { InitializeRewardedAds(); }
  void InitializeBannerAds();
  void ShowBanner();
  void HideBanner();
  void LoadRewardedAd();
  void LoadInterstitial();

  // How long the n-th failed load in a row waits before the next: 2^n seconds, unbounded.
  static float RetryDelay(int attempt);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  AdSdk* sdk() const;
  void LoadSettings();
  void OnInitialized();
  void OnRewardedLoadFailed();
  void OnRewardedDisplayFailed();
  void OnRewardedHidden();
  void OnRewardReceived();
  void ScheduleRewardedRetry();

  EndCall _rewardCall;
  std::string _rewardEventTrackName;
  // What this component listens to on the ad layer, which outlives it; the layer is kept only
  // to tell whether it is still the one listened to.
  std::vector<std::function<void()>> unsubscribe_;
  const AdSdk* subscribedTo_ = nullptr;
};
