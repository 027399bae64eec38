#pragma once
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "platform/sdk/ads/ad_sdk.h"

// An ad layer for tests: every load and show answers as scripted, one delivery later, and
// every call is recorded. With nothing scripted a load fills and a show is watched to the end.
class ScriptedAdSdk : public AdSdk {
 public:
  struct Call {
    std::string method;  // "LoadRewarded", "ShowInterstitial", "CreateBanner", ...
    std::string unitId;
    std::string placement;
    bool operator==(const Call&) const = default;
  };

  // The next load fills, or fails with `code`.
  void ScriptLoadFills() { loads_.push_back(0); }
  void ScriptLoadFails(int code) { loads_.push_back(code); }
  // The next show of a ready advertisement.
  void ScriptWatchToEnd() { shows_.push_back({Show::WatchToEnd, 0}); }
  void ScriptCloseEarly() { shows_.push_back({Show::CloseEarly, 0}); }
  void ScriptDisplayFails(int code) { shows_.push_back({Show::DisplayFails, code}); }

  void SetKey(std::string key) override;
  void Initialize() override;
  void LoadRewarded(const std::string& unitId) override { Load(rewarded, "LoadRewarded", unitId); }
  bool IsRewardedReady(const std::string& unitId) const override { return ready_.count(unitId) > 0; }
  void ShowRewarded(const std::string& unitId, const std::string& placement) override;
  void LoadInterstitial(const std::string& unitId) override { Load(interstitial, "LoadInterstitial", unitId); }
  bool IsInterstitialReady(const std::string& unitId) const override { return ready_.count(unitId) > 0; }
  void ShowInterstitial(const std::string& unitId, const std::string& placement) override;
  void CreateBanner(const std::string& unitId, Color background) override;
  void ShowBanner(const std::string& unitId) override;
  void HideBanner(const std::string& unitId) override;

  std::vector<Call> calls;
  std::string key;
  bool bannerVisible = false;
  Color bannerBackground;
  std::string rewardLabel = "reward";
  int rewardAmount = 1;

 private:
  enum class Show { WatchToEnd, CloseEarly, DisplayFails };
  struct ShowScript {
    Show outcome;
    int code;
  };
  void Load(FormatEvents& answer, const char* method, const std::string& unitId);
  void Present(FormatEvents& answer, bool rewards, const std::string& unitId);

  std::deque<int> loads_;
  std::deque<ShowScript> shows_;
  std::set<std::string> ready_;
};
