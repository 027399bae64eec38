#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "platform/sdk/ads/ad_presenter.h"
#include "platform/sdk/ads/ad_sdk.h"
#include "platform/sdk/ads/ad_settings.h"

// The ad network that ships with the game and needs no connection: a load answers after the
// settings' latency and fills the settings' share of the time; a show puts a full-screen
// advertisement with a countdown on the presenter, and the reward comes only if the player
// let the countdown run out. It serves the unit ids of its settings and no others.
class LocalAdNetwork : public AdSdk {
 public:
  // A unit goes NotLoaded -> Loading -> Ready -> Showing -> Hidden, and needs a new load after.
  enum class UnitState { NotLoaded, Loading, Ready, Showing, Hidden };

  // `seed` seeds the fill draw until SetRandomDraw() replaces it. A null presenter, or one with
  // nowhere to show the advertisement, makes the show fail with AdError::NoPresenter.
  LocalAdNetwork(AdSettings settings, std::unique_ptr<AdPresenter> presenter, std::uint64_t seed);
  ~LocalAdNetwork() override;

  // The fill draw: a number from 0 to 1, either end included; a load fills when it is below the
  // fill rate (always, at a fill rate of 1).
  void SetRandomDraw(std::function<float()> draw) { draw_ = std::move(draw); }
  UnitState state(const std::string& unitId) const;
  bool isInitialized() const { return initialized_; }
  bool bannerVisible() const { return bannerVisible_; }
  AdPresenter* presenter() const { return presenter_.get(); }

  void SetKey(std::string key) override { key_ = std::move(key); }
  void Initialize() override;

  void LoadRewarded(const std::string& unitId) override { Load(Format::Rewarded, unitId); }
  bool IsRewardedReady(const std::string& unitId) const override { return IsReady(Format::Rewarded, unitId); }
  void ShowRewarded(const std::string& unitId, const std::string& placement) override;

  void LoadInterstitial(const std::string& unitId) override { Load(Format::Interstitial, unitId); }
  bool IsInterstitialReady(const std::string& unitId) const override { return IsReady(Format::Interstitial, unitId); }
  void ShowInterstitial(const std::string& unitId, const std::string& placement) override;

  void CreateBanner(const std::string& unitId, Color background) override;
  void ShowBanner(const std::string& unitId) override;
  void HideBanner(const std::string& unitId) override;

  void Advance(float seconds) override;

 private:
  enum class Format { Rewarded, Interstitial };
  struct Unit {
    UnitState state = UnitState::NotLoaded;
    float loadRemaining = 0;
  };

  Unit* Find(Format format, const std::string& unitId);
  const Unit* Find(Format format, const std::string& unitId) const;
  Unit& unit(Format format) { return format == Format::Rewarded ? rewarded_ : interstitial_; }
  const std::string& unitId(Format format) const;
  FormatEvents& events(Format format) { return format == Format::Rewarded ? rewarded : interstitial; }
  void Load(Format format, const std::string& unitId);
  bool IsReady(Format format, const std::string& unitId) const;
  void Show(Format format, const std::string& unitId);
  AdPresenter::Showing ShowingOf(Format format) const;
  void CompleteLoad(Format format);
  void Closed(Format format, bool watchedToEnd);
  void Clicked(Format format);
  bool FindBanner(const std::string& unitId, const char* call) const;
  void PostFailure(ListenerList<void(const std::string&, int)>& list, const std::string& unitId, int code);

  AdSettings settings_;
  std::unique_ptr<AdPresenter> presenter_;
  std::mt19937_64 generator_;
  std::function<float()> draw_;
  std::string key_;
  Unit rewarded_;
  Unit interstitial_;
  Color bannerBackground_;
  bool initialized_ = false;
  bool bannerCreated_ = false;
  bool bannerVisible_ = false;
};
