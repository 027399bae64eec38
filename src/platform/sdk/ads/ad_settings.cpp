/*
 * Turns the text of the ad settings file into an AdSettings, field by field through one
 * SettingsReader. Parse reports a bad file by throwing, Load by an empty optional.
 */
#include "platform/sdk/ads/ad_settings.h"

#include <limits>

#include "platform/system/settings_reader.h"

AdSettings AdSettings::Parse(std::string_view text, const std::string& fileName) {
  constexpr float kNoLimit = std::numeric_limits<float>::max();
  constexpr int kNoIntLimit = std::numeric_limits<int>::max();
  SettingsReader r(text, fileName);
  // Holds the struct's defaults, which the reads below pass back to the reader next to the lowest
  // and highest value each number may take.
  AdSettings s;
  s.sdkKey = r.Secret("sdkKey");
  s.rewardedUnitId = r.Secret("rewardedUnitId");
  s.interstitialUnitId = r.Secret("interstitialUnitId");
  s.bannerUnitId = r.Secret("bannerUnitId");
  s.loadLatencySeconds = r.Number("loadLatencySeconds", s.loadLatencySeconds, 0, kNoLimit);
  s.fillRate = r.Number("fillRate", s.fillRate, 0, 1);
  // The close button must have something to count down from, or no reward could ever be earned.
  s.rewardedCountdownSeconds = r.Number("rewardedCountdownSeconds", s.rewardedCountdownSeconds, 0.1f, kNoLimit);
  // Not checked against the countdown: with a delay of 20 and a countdown of 15 the reward is
  // already earned when the close button comes out.
  s.rewardedCloseDelaySeconds = r.Number("rewardedCloseDelaySeconds", s.rewardedCloseDelaySeconds, 0, kNoLimit);
  s.interstitialCountdownSeconds =
      r.Number("interstitialCountdownSeconds", s.interstitialCountdownSeconds, 0, kNoLimit);
  s.rewardLabel = r.Text("rewardLabel", s.rewardLabel);
  s.rewardAmount = r.Integer("rewardAmount", s.rewardAmount, 1, kNoIntLimit);
  // The lower bound is 0 because 0 means that no failure is forced.
  s.forcedLoadError = r.Integer("forcedLoadError", s.forcedLoadError, 0, kNoIntLimit);
  s.forcedDisplayError = r.Integer("forcedDisplayError", s.forcedDisplayError, 0, kNoIntLimit);
  r.RejectUnknownFields();
  return s;
}

std::optional<AdSettings> AdSettings::Load(const std::string& path) { return SettingsReader::Load<AdSettings>(path); }
