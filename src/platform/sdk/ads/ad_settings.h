#pragma once
#include <optional>
#include <string>
#include <string_view>

// assets/Settings/ads.json: the ad layer's key and unit ids, and how the local ad network
// behaves. The key and the ids are never logged, not even in an error line.
struct AdSettings {
  std::string sdkKey;
  std::string rewardedUnitId;
  std::string interstitialUnitId;
  std::string bannerUnitId;
  // The local network: a load answers after this long, and fills this share of the loads.
  float loadLatencySeconds = 1.5f;
  float fillRate = 0.9f;
  // A rewarded advertisement rewards only when closed after its countdown; its close button
  // comes out after the close delay, so the player can give up on the reward.
  float rewardedCountdownSeconds = 15;
  float rewardedCloseDelaySeconds = 3;
  // An interstitial can be closed once its countdown has run out.
  float interstitialCountdownSeconds = 5;
  std::string rewardLabel = "reward";
  int rewardAmount = 1;
  // Not 0: every load (or show) fails with this code, to try the game's failure paths.
  int forcedLoadError = 0;
  int forcedDisplayError = 0;

  // Logs one error line naming the file and the field, and gives nothing, when the file is bad.
  static std::optional<AdSettings> Load(const std::string& path);
  // Throws a SettingsError that names `fileName` and the field.
  static AdSettings Parse(std::string_view text, const std::string& fileName);
};
