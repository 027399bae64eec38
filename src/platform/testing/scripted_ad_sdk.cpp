/*
 * Records each call at once and posts its answer for later delivery. Loads and shows take their
 * scripts from two separate queues, first in, first out, when the call is made rather than when
 * the answer arrives. A successful load puts the unit id in a ready set that rewarded and
 * interstitial units share, and a show takes it out again.
 */
#include "platform/testing/scripted_ad_sdk.h"

void ScriptedAdSdk::SetKey(std::string newKey) {
  calls.push_back({"SetKey", "", ""});
  key = std::move(newKey);
}

void ScriptedAdSdk::Initialize() {
  calls.push_back({"Initialize", "", ""});
  Post([this] { initialized.Invoke(); });
}

void ScriptedAdSdk::Load(FormatEvents& answer, const char* method, const std::string& unitId) {
  calls.push_back({method, unitId, ""});
  // Code 0 stands for a fill, so a script of ScriptLoadFails(0) would fill as well.
  int code = 0;
  if (!loads_.empty()) {
    code = loads_.front();
    loads_.pop_front();
  }
  Post([this, &answer, unitId, code] {
    if (code != 0) return answer.loadFailed.Invoke(unitId, code);
    // Marked ready before the listeners run, so a loaded handler can show the advertisement
    // straight away.
    ready_.insert(unitId);
    answer.loaded.Invoke(unitId);
  });
}

void ScriptedAdSdk::ShowRewarded(const std::string& unitId, const std::string& placement) {
  calls.push_back({"ShowRewarded", unitId, placement});
  Present(rewarded, true, unitId);
}

void ScriptedAdSdk::ShowInterstitial(const std::string& unitId, const std::string& placement) {
  calls.push_back({"ShowInterstitial", unitId, placement});
  Present(interstitial, false, unitId);
}

void ScriptedAdSdk::Present(FormatEvents& answer, bool rewards, const std::string& unitId) {
  // The erase both tests and uses up readiness, so each show needs a new load, even one whose
  // display then fails. A show that is not ready leaves the show scripts queued for a later one.
  if (!ready_.erase(unitId)) {
    Post([&answer, unitId] { answer.displayFailed.Invoke(unitId, ToCode(AdError::NotReady)); });
    return;
  }
  ShowScript script{Show::WatchToEnd, 0};
  if (!shows_.empty()) {
    script = shows_.front();
    shows_.pop_front();
  }
  if (script.outcome == Show::DisplayFails) {
    Post([&answer, unitId, code = script.code] { answer.displayFailed.Invoke(unitId, code); });
    return;
  }
  // Displayed at one delivery and closed at the next, as a player would see it.
  Post([this, &answer, rewards, unitId, watched = script.outcome == Show::WatchToEnd] {
    answer.displayed.Invoke(unitId);
    Post([this, &answer, rewards, unitId, watched] {
      // The reward is told before the closing, so a hidden handler already knows whether it was
      // earned. Interstitials never give one.
      if (rewards && watched) rewardReceived.Invoke(unitId, rewardLabel, rewardAmount);
      answer.hidden.Invoke(unitId);
    });
  });
}

void ScriptedAdSdk::CreateBanner(const std::string& unitId, Color background) {
  calls.push_back({"CreateBanner", unitId, ""});
  bannerBackground = background;
}

void ScriptedAdSdk::ShowBanner(const std::string& unitId) {
  calls.push_back({"ShowBanner", unitId, ""});
  bannerVisible = true;
}

void ScriptedAdSdk::HideBanner(const std::string& unitId) {
  calls.push_back({"HideBanner", unitId, ""});
  bannerVisible = false;
}
