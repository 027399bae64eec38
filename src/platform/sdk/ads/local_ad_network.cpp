/*
 * Plays the part of an ad network without a server: loads finish on a timer, fill by chance and
 * are shown through the presenter. Each format has one unit, which goes from NotLoaded through
 * Loading, Ready and Showing to Hidden, from where it can be loaded again. SetKey and Initialize
 * must come before a load can start. Answers are posted to the queue of AdSdk and reach the
 * listeners at the next DeliverEvents(), so the state has already changed when a handler runs.
 */
#include "platform/sdk/ads/local_ad_network.h"

#include <utility>

#include "platform/system/log.h"

LocalAdNetwork::LocalAdNetwork(AdSettings settings, std::unique_ptr<AdPresenter> presenter, std::uint64_t seed)
    : settings_(std::move(settings)), presenter_(std::move(presenter)), generator_(seed) {
  // Draws from 0 up to but not including 1. The lambda holds `this`, so it is tied to this very
  // object and its generator.
  draw_ = [this] { return std::uniform_real_distribution<float>(0.f, 1.f)(generator_); };
}

LocalAdNetwork::~LocalAdNetwork() {
  // Close() makes no report, so no callback reaches the network while it is being destroyed.
  if (presenter_ && presenter_->isOpen()) presenter_->Close();
}

const std::string& LocalAdNetwork::unitId(Format format) const {
  return format == Format::Rewarded ? settings_.rewardedUnitId : settings_.interstitialUnitId;
}

LocalAdNetwork::Unit* LocalAdNetwork::Find(Format format, const std::string& id) {
  return id == unitId(format) ? &unit(format) : nullptr;
}

const LocalAdNetwork::Unit* LocalAdNetwork::Find(Format format, const std::string& id) const {
  // The cast is harmless because the other overload only looks the unit up, and the result is
  // const again.
  return const_cast<LocalAdNetwork*>(this)->Find(format, id);
}

LocalAdNetwork::UnitState LocalAdNetwork::state(const std::string& id) const {
  // Rewarded is tried first, so it wins if both formats have the same id. An unknown id reads as
  // NotLoaded.
  for (Format format : {Format::Rewarded, Format::Interstitial})
    if (const Unit* u = Find(format, id)) return u->state;
  return UnitState::NotLoaded;
}

void LocalAdNetwork::Initialize() {
  // The ids and the key stay out of the log, so the lines only say which call went wrong.
  if (key_.empty()) {
    Log::Error("ads: Initialize without an SDK key; SetKey from the ad settings first");
    return;
  }
  initialized_ = true;
  Post([this] { initialized.Invoke(); });
}

void LocalAdNetwork::PostFailure(ListenerList<void(const std::string&, int)>& list, const std::string& id, int code) {
  // The list is captured by reference, as it is a member that lives as long as the queue; the id
  // is copied, as the caller's string may be gone by delivery.
  Post([&list, id, code] { list.Invoke(id, code); });
}

void LocalAdNetwork::Load(Format format, const std::string& id) {
  FormatEvents& answer = events(format);
  Unit* u = Find(format, id);
  if (!initialized_) return PostFailure(answer.loadFailed, id, ToCode(AdError::NotInitialized));
  if (!u) {
    Log::Warning("ads: load of a unit id that the ad settings do not have for this format");
    return PostFailure(answer.loadFailed, id, ToCode(AdError::UnknownUnit));
  }
  switch (u->state) {
    case UnitState::Loading: return;  // the load under way answers for both
    // Loading a ready unit keeps the advertisement and just repeats the answer.
    case UnitState::Ready: Post([&answer, id] { answer.loaded.Invoke(id); }); return;
    case UnitState::Showing: return PostFailure(answer.loadFailed, id, ToCode(AdError::AlreadyShowing));
    case UnitState::NotLoaded:
    case UnitState::Hidden:
      u->state = UnitState::Loading;
      // Counted down by Advance(), so even a latency of 0 is answered only after the next
      // Advance().
      u->loadRemaining = settings_.loadLatencySeconds;
      return;
  }
}

void LocalAdNetwork::Advance(float seconds) {
  for (Format format : {Format::Rewarded, Format::Interstitial}) {
    Unit& u = unit(format);
    if (u.state != UnitState::Loading) continue;
    // With 1.5 seconds to go and frames of 0.5, the load completes on the third frame.
    u.loadRemaining -= seconds;
    if (u.loadRemaining <= 0) CompleteLoad(format);
  }
}

void LocalAdNetwork::CompleteLoad(Format format) {
  Unit& u = unit(format);
  FormatEvents& answer = events(format);
  const std::string& id = unitId(format);
  int failure = settings_.forcedLoadError;
  // At a fill rate of 0.9 a draw of 0.85 fills and one of 0.95 does not; at 0 nothing fills. A
  // forced error or a rate of 1 skips the draw, and so leaves the random sequence where it was.
  if (failure == 0 && !(settings_.fillRate >= 1 || draw_() < settings_.fillRate)) failure = ToCode(AdError::NoFill);
  if (failure != 0) {
    u.state = UnitState::NotLoaded;
    return PostFailure(answer.loadFailed, id, failure);
  }
  u.state = UnitState::Ready;
  Post([&answer, id] { answer.loaded.Invoke(id); });
}

bool LocalAdNetwork::IsReady(Format format, const std::string& id) const {
  const Unit* u = Find(format, id);
  return u && u->state == UnitState::Ready;
}

void LocalAdNetwork::ShowRewarded(const std::string& id, const std::string& placement) {
  (void)placement;  // one advertisement fits every placement here
  Show(Format::Rewarded, id);
}

void LocalAdNetwork::ShowInterstitial(const std::string& id, const std::string& placement) {
  (void)placement;
  Show(Format::Interstitial, id);
}

void LocalAdNetwork::Show(Format format, const std::string& id) {
  FormatEvents& answer = events(format);
  Unit* u = Find(format, id);
  if (!u) {
    Log::Warning("ads: show of a unit id that the ad settings do not have for this format");
    return PostFailure(answer.displayFailed, id, ToCode(AdError::UnknownUnit));
  }
  // Both formats share one screen, so an interstitial is refused while a rewarded advertisement is
  // up, and the other way round.
  if (rewarded_.state == UnitState::Showing || interstitial_.state == UnitState::Showing)
    return PostFailure(answer.displayFailed, id, ToCode(AdError::AlreadyShowing));
  // Also catches a show before Initialize, as no unit can be Ready by then.
  if (u->state != UnitState::Ready) return PostFailure(answer.displayFailed, id, ToCode(AdError::NotReady));
  if (settings_.forcedDisplayError != 0) {
    u->state = UnitState::NotLoaded;  // a failed display uses the advertisement up, as networks do
    return PostFailure(answer.displayFailed, id, settings_.forcedDisplayError);
  }
  bool opened =
      presenter_ && presenter_->Open(
                        ShowingOf(format), [this, format](bool watchedToEnd) { Closed(format, watchedToEnd); },
                        [this, format] { Clicked(format); });
  // Still ready: the same advertisement can be shown once there is somewhere to show it.
  if (!opened) return PostFailure(answer.displayFailed, id, ToCode(AdError::NoPresenter));
  // Set only after Open() has returned. Closed() and Clicked() ignore a unit that is not Showing,
  // which is why the presenter must not call back from inside Open().
  u->state = UnitState::Showing;
  Post([&answer, id] { answer.displayed.Invoke(id); });
}

AdPresenter::Showing LocalAdNetwork::ShowingOf(Format format) const {
  if (format == Format::Rewarded)
    return {.rewarded = true,
            .rewardSeconds = settings_.rewardedCountdownSeconds,
            .closeDelaySeconds = settings_.rewardedCloseDelaySeconds};
  return {.rewarded = false, .rewardSeconds = 0, .closeDelaySeconds = settings_.interstitialCountdownSeconds};
}

void LocalAdNetwork::Closed(Format format, bool watchedToEnd) {
  Unit& u = unit(format);
  // Lets one showing be closed only once, so neither the reward nor "hidden" can be posted twice.
  if (u.state != UnitState::Showing) return;
  u.state = UnitState::Hidden;
  FormatEvents& answer = events(format);
  std::string id = unitId(format);
  // The reward comes before "hidden", so the game has granted it by the time it resumes.
  if (format == Format::Rewarded && watchedToEnd)
    Post([this, id, label = settings_.rewardLabel, amount = settings_.rewardAmount] {
      rewardReceived.Invoke(id, label, amount);
    });
  Post([&answer, id] { answer.hidden.Invoke(id); });
}

void LocalAdNetwork::Clicked(Format format) {
  // A click leaves the unit Showing; the advertisement stays up until it is closed.
  if (unit(format).state != UnitState::Showing) return;
  FormatEvents& answer = events(format);
  Post([&answer, id = unitId(format)] { answer.clicked.Invoke(id); });
}

// Guards the three banner calls. A refused call only logs a warning, as banners have no failure
// event; `call` names the method in that line.
bool LocalAdNetwork::FindBanner(const std::string& id, const char* call) const {
  if (!initialized_) {
    Log::Warning(Log::Format("ads: {0} before Initialize", call));
    return false;
  }
  if (id != settings_.bannerUnitId) {
    Log::Warning(Log::Format("ads: {0} with a unit id that the ad settings do not have for banners", call));
    return false;
  }
  return true;
}

void LocalAdNetwork::CreateBanner(const std::string& id, Color background) {
  if (!FindBanner(id, "CreateBanner")) return;
  // Only remembers the colour. Creating again while the banner is up changes nothing on screen
  // until the next ShowBanner.
  bannerCreated_ = true;
  bannerBackground_ = background;
}

void LocalAdNetwork::ShowBanner(const std::string& id) {
  if (!FindBanner(id, "ShowBanner")) return;
  if (!bannerCreated_) {
    Log::Warning("ads: ShowBanner before CreateBanner");
    return;
  }
  bannerVisible_ = true;
  if (presenter_) presenter_->ShowBanner(bannerBackground_);
}

void LocalAdNetwork::HideBanner(const std::string& id) {
  // Hiding a banner that is not visible does nothing and logs nothing, unlike a wrong id.
  if (!FindBanner(id, "HideBanner") || !bannerVisible_) return;
  bannerVisible_ = false;
  if (presenter_) presenter_->HideBanner();
}
