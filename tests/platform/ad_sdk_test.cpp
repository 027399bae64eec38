#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/scene/engine.h"
#include "platform/sdk/ads/ad_sdk_service.h"
#include "platform/sdk/ads/ad_settings.h"
#include "platform/sdk/ads/local_ad_network.h"
#include "platform/testing/capture_log_sink.h"
#include "platform/testing/headless_ad_presenter.h"
#include "platform/testing/scripted_ad_sdk.h"
#include "support/engine_globals_guard.h"
#include "support/scratch_directory.h"

namespace {
constexpr float kStep = 0.25f;  // exact in binary, so countdowns end on a known frame
const std::string kSettingsPath = std::string(TILERISE_SOURCE_ASSETS) + "/Settings/ads.json";

// Throws instead of returning an empty value, because the callers build their expectations from
// these ids and could not go on without them.
AdSettings ShippedSettings() {
  std::optional<AdSettings> s = AdSettings::Load(kSettingsPath);
  if (!s) throw std::runtime_error("the shipped ad settings do not load");
  return *s;
}

// Events as the game sees them, the unit named by its part in the settings.
class EventRecorder {
 public:
  // The listeners capture this recorder's address, so it has to outlive the deliveries of the sdk
  // it watches and must not be moved.
  EventRecorder(AdSdk& sdk, const AdSettings& settings) : settings_(settings) {
    sdk.initialized.Add([this] { Add("initialized"); });
    Watch(sdk.rewarded);
    Watch(sdk.interstitial);
    sdk.rewardReceived.Add([this](const std::string& id, const std::string& label, int amount) {
      Add(fmt::format("reward {} {} {}", Role(id), label, amount));
    });
  }
  // An event that arrives while a watched call is running gets a suffix, so it no longer equals
  // the plain line a test expects and the comparison fails without a separate check.
  void Add(std::string line) {
    if (insideCall) line += " (inside the call)";
    lines.push_back(std::move(line));
  }
  std::vector<std::string> lines;
  bool insideCall = false;  // set around a call: events must not come while it runs

 private:
  // Turns a unit id into "R" or "I", which keeps the real ids out of expected lines and failure
  // output. An id of neither kind, the banner's for example, becomes "?" and so cannot pass for
  // one of them.
  std::string Role(const std::string& id) const {
    if (id == settings_.rewardedUnitId) return "R";
    if (id == settings_.interstitialUnitId) return "I";
    return "?";
  }
  // Rewarded and interstitial events share the same wording. The letter comes from the id and not
  // from the list that fired, so an event sent with the wrong id shows up as a wrong line.
  void Watch(AdSdk::FormatEvents& e) {
    e.loaded.Add([this](const std::string& id) { Add("loaded " + Role(id)); });
    e.loadFailed.Add([this](const std::string& id, int code) { Add(fmt::format("loadFailed {} {}", Role(id), code)); });
    e.displayed.Add([this](const std::string& id) { Add("displayed " + Role(id)); });
    e.displayFailed.Add(
        [this](const std::string& id, int code) { Add(fmt::format("displayFailed {} {}", Role(id), code)); });
    e.clicked.Add([this](const std::string& id) { Add("clicked " + Role(id)); });
    e.hidden.Add([this](const std::string& id) { Add("hidden " + Role(id)); });
  }
  // A copy, so a test that changes the fixture's settings afterwards does not change how ids are
  // recognised.
  AdSettings settings_;
};

using Lines = std::vector<std::string>;

// Fixture around one engine and the network most recently started in it. The constructor replaces
// the timing, fill and reward values of the shipped file with fixed ones, so the frame counts in
// the tests do not depend on what ships; the key and unit ids stay the shipped ones.
class AdNetwork : public testing::Test {
 protected:
  AdNetwork() : settings(ShippedSettings()) {
    engine.ForceFixedDeltaTime(kStep);
    settings.loadLatencySeconds = 1;  // four frames
    settings.fillRate = 1;
    settings.rewardedCountdownSeconds = 2;  // eight frames
    settings.rewardedCloseDelaySeconds = 0;
    settings.interstitialCountdownSeconds = 1;
    settings.rewardLabel = "coins";
    settings.rewardAmount = 3;
    // Zero means that no failure is forced; together with a fill rate of 1 a load then succeeds
    // unless a test says otherwise.
    settings.forcedLoadError = settings.forcedDisplayError = 0;
  }

  // A network in the ad service, initialised and answered, with its events recorded.
  LocalAdNetwork& Start(bool withPresenter = true) {
    // The raw pointer is taken before ownership moves into the network, and is good only while
    // that network keeps its presenter. Without a presenter the member is null, so tests that pass
    // false must check it before use.
    auto made = std::make_unique<HeadlessAdPresenter>();
    presenter = withPresenter ? made.get() : nullptr;
    auto network = std::make_unique<LocalAdNetwork>(settings, withPresenter ? std::move(made) : nullptr, 7);
    // The reference is taken before the pointer is moved into the service. Moving a unique_ptr
    // leaves the object where it is, so the reference stays good after the hand-over.
    LocalAdNetwork& net = *network;
    engine.service<AdSdkService>().Install(std::move(network));
    // The recorder subscribes before Initialize, so that no answer is missed. A repeated Start in
    // one test makes a new network and a new recorder from the settings as they are at that
    // moment.
    recorder = std::make_unique<EventRecorder>(net, settings);
    net.SetKey(settings.sdkKey);
    net.Initialize();
    // One frame delivers the answer to Initialize. Its line is then dropped, so a test's list
    // starts empty.
    Step(1);
    recorder->lines.clear();
    return net;
  }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(kStep);
  }
  // Calls `call` with the recorder watching for events delivered while it runs.
  void During(const std::function<void()>& call) {
    // The flag is a plain bool and not a counter, so calls of During must not be nested: the inner
    // one would clear it while the outer call still runs.
    recorder->insideCall = true;
    call();
    recorder->insideCall = false;
  }
  const std::string& rewardedId() const { return settings.rewardedUnitId; }
  const std::string& interstitialId() const { return settings.interstitialUnitId; }
  Lines& events() { return recorder->lines; }

  Engine engine;
  AdSettings settings;
  HeadlessAdPresenter* presenter = nullptr;
  std::unique_ptr<EventRecorder> recorder;
};
}  // namespace

// Follows one unit from NotLoaded through Loading, Ready, Showing and Hidden and back to Loading.
// The load takes 1 s, which is four frames of 0.25 s: frames 1 to 3 must still say Loading and the
// fourth Ready.
TEST_F(AdNetwork, UnitGoesThroughItsStatesFrameByFrame) {
  LocalAdNetwork& net = Start();
  using S = LocalAdNetwork::UnitState;
  EXPECT_EQ(net.state(rewardedId()), S::NotLoaded);

  net.LoadRewarded(rewardedId());
  for (int frame = 1; frame <= 3; ++frame) {
    Step(1);
    EXPECT_EQ(net.state(rewardedId()), S::Loading) << "frame " << frame;
    EXPECT_FALSE(net.IsRewardedReady(rewardedId()));
  }
  Step(1);
  EXPECT_EQ(net.state(rewardedId()), S::Ready);
  EXPECT_TRUE(net.IsRewardedReady(rewardedId()));
  EXPECT_EQ(events(), Lines{"loaded R"});

  net.ShowRewarded(rewardedId(), "revive");
  EXPECT_EQ(net.state(rewardedId()), S::Showing);
  EXPECT_TRUE(presenter->isOpen());
  EXPECT_TRUE(presenter->showing().rewarded);
  EXPECT_FLOAT_EQ(presenter->showing().rewardSeconds, 2);
  // Eight frames of 0.25 s are exactly the 2 s countdown, so the close that follows earns the
  // reward.
  Step(8);
  presenter->PressClose();
  // The state changes within the close itself, while the recorded lines are compared only after
  // another frame has delivered the events.
  EXPECT_EQ(net.state(rewardedId()), S::Hidden);
  EXPECT_FALSE(net.IsRewardedReady(rewardedId()));
  Step(1);
  EXPECT_EQ(events(), (Lines{"loaded R", "displayed R", "reward R coins 3", "hidden R"}));

  // A shown advertisement is used up; the unit has to be loaded again before it can be ready.
  net.LoadRewarded(rewardedId());
  EXPECT_EQ(net.state(rewardedId()), S::Loading);
}

TEST_F(AdNetwork, RewardOnlyWhenTheCountdownRanOutBeforeClosing) {
  struct Case {
    int framesOnScreen;
    bool rewarded;
  };
  // The countdown is 2 s. Seven frames make 1.75 s and earn nothing, eight make exactly 2 s and
  // earn the reward, and twenty check that waiting longer changes nothing. The close delay is 0 in
  // the fixture, so closing works even after no frame at all.
  const Case cases[] = {{0, false}, {7, false}, {8, true}, {20, true}};
  LocalAdNetwork& net = Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.framesOnScreen << " frames on screen");
    net.LoadRewarded(rewardedId());
    Step(4);
    net.ShowRewarded(rewardedId(), "double");
    Step(c.framesOnScreen);
    // The exact comparison with 0 works because 0.25 has no rounding error in binary. After twenty
    // frames the remaining time must still be 0, not negative.
    EXPECT_EQ(presenter->remainingSeconds() == 0, c.rewarded);
    presenter->PressClose();
    Step(1);
    Lines expected = c.rewarded ? Lines{"loaded R", "displayed R", "reward R coins 3", "hidden R"}
                                : Lines{"loaded R", "displayed R", "hidden R"};
    EXPECT_EQ(events(), expected);
    // One network and one recorder serve all the cases, so the lines of this round must go before
    // the next.
    events().clear();
  }
}

TEST_F(AdNetwork, LoadAnswersAfterTheLatencyWithFillOrItsFailureCode) {
  struct Case {
    float fillRate;
    int forcedLoadError;
    float draw;
    std::string answer;
  };
  // With a fill rate of 0.5 a draw of 0.3 loads and one of 0.7 fails. The ends are the hard part:
  // rate 1 must fill even on a draw of 1, and rate 0 must fail even on a draw of 0, so neither a
  // plain "less" nor a plain "less or equal" comparison satisfies both. The last case shows that a
  // forced code wins over a full fill rate.
  const Case cases[] = {
      {1, 0, 0.99f, "loaded R"}, {0.5f, 0, 0.3f, "loaded R"},   {0.5f, 0, 0.7f, "loadFailed R 1"},
      {1, 0, 1.f, "loaded R"},   {0, 0, 0.f, "loadFailed R 1"}, {1, 57, 0.f, "loadFailed R 57"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fill " << c.fillRate << " forced " << c.forcedLoadError << " draw " << c.draw);
    // Set before Start, because the network is built from the settings as they are then.
    settings.fillRate = c.fillRate;
    settings.forcedLoadError = c.forcedLoadError;
    LocalAdNetwork& net = Start();
    // Replaces the seeded draw with the case's number, so that the result depends on the
    // comparison alone.
    net.SetRandomDraw([&c] { return c.draw; });
    net.LoadRewarded(rewardedId());
    // Three frames are 0.75 s of the 1 s latency, and a failure has to wait as long as a success.
    Step(3);
    EXPECT_TRUE(events().empty());
    Step(1);
    EXPECT_EQ(events(), Lines{c.answer});
    // A failed load returns the unit to NotLoaded, from where it can be asked for again.
    bool filled = c.answer == "loaded R";
    EXPECT_EQ(net.IsRewardedReady(rewardedId()), filled);
    EXPECT_EQ(net.state(rewardedId()),
              filled ? LocalAdNetwork::UnitState::Ready : LocalAdNetwork::UnitState::NotLoaded);
  }
}

// Start passes the same seed each time, so two runs of 24 loads must give the same string of y and
// n. The string must also hold both letters, or a network that ignored the fill rate would pass.
TEST_F(AdNetwork, FillDrawsRepeatForTheSameSeed) {
  settings.fillRate = 0.5f;
  settings.loadLatencySeconds = 0;
  auto outcomes = [&] {
    LocalAdNetwork& net = Start();
    std::string filled;
    for (int i = 0; i < 24; ++i) {
      net.LoadRewarded(rewardedId());
      Step(1);
      filled += net.IsRewardedReady(rewardedId()) ? 'y' : 'n';
      // A ready unit answers a further load as ready without a new draw, so it has to be shown and
      // closed first. Without this, each letter after the first y would be y as well.
      if (net.IsRewardedReady(rewardedId())) {
        net.ShowRewarded(rewardedId(), "any");
        presenter->PressClose();
      }
    }
    return filled;
  };
  std::string first = outcomes();
  EXPECT_EQ(outcomes(), first);
  EXPECT_NE(first.find('y'), std::string::npos);
  EXPECT_NE(first.find('n'), std::string::npos);
}

TEST_F(AdNetwork, ShowThatCannotDisplayFailsWithItsCodeAndOpensNothing) {
  struct Case {
    const char* what;
    int loadFrames;  // frames stepped after a load; -1 for no load at all
    int forcedDisplayError;
    bool withPresenter;
    std::string answer;
  };
  // Code 4 stands for a unit that is not ready, whether it was never asked for or is still
  // loading, and 6 for a network without a presenter. A forced code is returned as given, though
  // the unit is ready by then.
  const Case cases[] = {
      {"never loaded", -1, 0, true, "displayFailed R 4"},
      {"still loading", 2, 0, true, "displayFailed R 4"},
      {"forced failure", 4, 77, true, "displayFailed R 77"},
      {"no presenter", 4, 0, false, "displayFailed R 6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings.forcedDisplayError = c.forcedDisplayError;
    LocalAdNetwork& net = Start(c.withPresenter);
    if (c.loadFrames >= 0) {
      net.LoadRewarded(rewardedId());
      Step(c.loadFrames);
    }
    // Drops the "loaded R" line of the cases that waited four frames. The case still loading has
    // had two frames and gets one more below, which is short of four, so no late "loaded R" can
    // mix with the answer.
    events().clear();
    net.ShowRewarded(rewardedId(), "revive");
    Step(1);
    EXPECT_EQ(events(), Lines{c.answer});
    EXPECT_NE(net.state(rewardedId()), LocalAdNetwork::UnitState::Showing);
    // Null in the case without a presenter.
    if (presenter) {
      EXPECT_EQ(presenter->openCount(), 0);
    }
  }
}

// The second and third show both come while the rewarded advertisement is on screen. The
// interstitial is refused with 5, as the screen is taken, but the unit of the wrong kind gets 3:
// the kind is checked before the screen.
TEST_F(AdNetwork, OnlyOneFullScreenAdvertisementAtATimeAndOnlyItsOwnUnits) {
  LocalAdNetwork& net = Start();
  net.LoadRewarded(rewardedId());
  net.LoadInterstitial(interstitialId());
  Step(4);
  net.ShowRewarded(rewardedId(), "revive");
  net.ShowInterstitial(interstitialId(), "level end");
  net.ShowRewarded(interstitialId(), "revive");  // an interstitial unit is not a rewarded one
  Step(1);
  EXPECT_EQ(events(), (Lines{"loaded R", "loaded I", "displayed R", "displayFailed I 5", "displayFailed I 3"}));
  EXPECT_EQ(presenter->openCount(), 1);
  // Being refused does not use up the loaded advertisement, so it can still be shown later.
  EXPECT_TRUE(net.IsInterstitialReady(interstitialId()));
}

TEST_F(AdNetwork, InterstitialNeverRewardsAndReportsClicks) {
  LocalAdNetwork& net = Start();
  // The interstitial can be closed after 1 s, which is four frames. The first press comes after
  // two frames and is ignored; the second comes after 4 or 12 in all and works. The longer stay
  // shows that waiting well past the countdown earns no reward either.
  for (int framesOnScreen : {4, 12}) {
    SCOPED_TRACE(framesOnScreen);
    net.LoadInterstitial(interstitialId());
    Step(4);
    net.ShowInterstitial(interstitialId(), "level end");
    EXPECT_FALSE(presenter->showing().rewarded);
    EXPECT_FLOAT_EQ(presenter->showing().closeDelaySeconds, 1);
    presenter->PressAdvertisement();
    Step(2);
    presenter->PressClose();  // its countdown still runs: no close button yet
    EXPECT_TRUE(presenter->isOpen());
    Step(framesOnScreen - 2);
    presenter->PressClose();
    Step(1);
    EXPECT_EQ(events(), (Lines{"loaded I", "displayed I", "clicked I", "hidden I"}));
    events().clear();
  }
}

// Runs calls that lead to events under During, so an event sent from inside one would carry the
// recorder's suffix and break the final comparison. The three refused or repeated calls at the
// start are answered together in one frame, in the order they were made.
TEST_F(AdNetwork, EventsNeverArriveInsideTheCallThatCausedThem) {
  LocalAdNetwork& net = Start();
  During([&] { net.Initialize(); });
  During([&] { net.LoadRewarded(interstitialId()); });
  During([&] { net.ShowRewarded(rewardedId(), "revive"); });
  Step(1);
  // A handler that shows on "loaded": the display answers at a later stage of the same frame.
  net.rewarded.loaded.Add([&](const std::string& id) { During([&] { net.ShowRewarded(id, "revive"); }); });
  During([&] { net.LoadRewarded(rewardedId()); });
  // The load is answered in the fourth frame, and the handler above calls ShowRewarded while that
  // answer is being delivered. The flag is set there too, so "displayed R" must wait until the
  // handler's call has returned.
  Step(4);
  During([&] { presenter->PressAdvertisement(); });
  Step(8);
  During([&] { presenter->PressClose(); });
  Step(1);
  EXPECT_EQ(events(), (Lines{"initialized", "loadFailed I 3", "displayFailed R 4", "loaded R", "displayed R",
                             "clicked R", "reward R coins 3", "hidden R"}));
}

// Loading a unit that is already ready is answered in the next frame, without the latency. The
// handler then shows it, and "displayed" must still arrive within that same single frame.
TEST_F(AdNetwork, AnswersComeWithinTheFrameAtTheNextStage) {
  LocalAdNetwork& net = Start();
  net.LoadRewarded(rewardedId());
  Step(4);
  bool displayedSeen = false;
  // Both handlers are added after the first load has been answered, so that answer does not start
  // a show ahead of time.
  net.rewarded.displayed.Add([&](const std::string&) { displayedSeen = true; });
  net.rewarded.loaded.Add([&](const std::string& id) { net.ShowRewarded(id, "revive"); });
  net.LoadRewarded(rewardedId());  // already ready: answered again
  Step(1);
  EXPECT_TRUE(displayedSeen);
}

TEST_F(AdNetwork, InitializeNeedsTheKey) {
  auto capture = std::make_shared<CaptureLogSink>();
  EngineGlobalsGuard globals;
  globals.CaptureLog(capture);
  // This network is not in the engine's service, so no frame serves it and the test delivers its
  // events by hand. The settings passed in do hold a key, yet Initialize refuses: only SetKey
  // hands the key over. A load on a network that is not initialised fails with 2.
  LocalAdNetwork net(settings, std::make_unique<HeadlessAdPresenter>(), 1);
  EventRecorder seen(net, settings);
  net.Initialize();
  net.LoadRewarded(rewardedId());
  net.DeliverEvents();
  EXPECT_FALSE(net.isInitialized());
  EXPECT_EQ(seen.lines, Lines{"loadFailed R 2"});
  EXPECT_TRUE(capture->Contains("without an SDK key"));
}

TEST_F(AdNetwork, BannerReachesThePresenterOnlyForItsUnit) {
  LocalAdNetwork& net = Start();
  const Color green = Color::FromBytes(20, 120, 40);
  net.ShowBanner(settings.bannerUnitId);  // not made yet
  EXPECT_FALSE(presenter->bannerVisible());
  // Creating a banner with the rewarded unit's id must have no effect, so showing that id leaves
  // the screen without one.
  net.CreateBanner(rewardedId(), green);
  net.ShowBanner(rewardedId());
  EXPECT_FALSE(presenter->bannerVisible());
  net.CreateBanner(settings.bannerUnitId, green);
  net.ShowBanner(settings.bannerUnitId);
  EXPECT_TRUE(presenter->bannerVisible());
  EXPECT_EQ(presenter->bannerBackground(), green);
  net.HideBanner(settings.bannerUnitId);
  EXPECT_FALSE(presenter->bannerVisible());
}

// Provokes refusals that write to the log, then searches each captured line for the key and the
// three unit ids. The capture is set up before either network exists, so that lines from their
// start are searched too.
TEST_F(AdNetwork, KeyAndUnitIdsNeverReachTheLog) {
  auto capture = std::make_shared<CaptureLogSink>();
  EngineGlobalsGuard globals;
  globals.CaptureLog(capture);
  {
    LocalAdNetwork keyless(settings, nullptr, 1);
    keyless.Initialize();
  }
  LocalAdNetwork& net = Start(false);
  net.LoadRewarded(interstitialId());
  net.LoadInterstitial(rewardedId());
  net.ShowInterstitial(settings.bannerUnitId, "x");
  net.CreateBanner(rewardedId(), Color::white());
  net.ShowBanner(settings.bannerUnitId);
  Step(6);
  // Makes sure there is something to search; with an empty log the loop below would pass without
  // checking anything.
  ASSERT_GE(capture->lines.size(), 5u);
  for (const auto& line : capture->lines)
    for (const std::string* secret :
         {&settings.sdkKey, &settings.rewardedUnitId, &settings.interstitialUnitId, &settings.bannerUnitId})
      EXPECT_EQ(line.text.find(*secret), std::string::npos) << line.text;
}

// ---- settings ----

TEST(AdSettings, ShippedFileLoads) {
  std::optional<AdSettings> s = AdSettings::Load(kSettingsPath);
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->sdkKey.empty());
  EXPECT_FALSE(s->rewardedUnitId.empty());
  EXPECT_FALSE(s->interstitialUnitId.empty());
  EXPECT_FALSE(s->bannerUnitId.empty());
  // A code other than 0 here would make the local network fail its loads or shows.
  EXPECT_EQ(s->forcedLoadError, 0);
  EXPECT_EQ(s->forcedDisplayError, 0);
}

TEST(AdSettings, BadFileGivesOneErrorLineNamingFileAndField) {
  nlohmann::json shipped;
  std::ifstream(kSettingsPath) >> shipped;
  struct Case {
    std::string field;
    std::function<void(nlohmann::json&)> spoil;
  };
  // Each case spoils one field of the shipped file, so that nothing else can be the cause of the
  // error. The values cover a number out of range, a wrong type, an empty text, a missing field
  // and, with "fillrate", an unknown name that differs only in case while the right one is still
  // there. The key is wrapped in an array, so a message that printed the rejected value would give
  // it away.
  const Case cases[] = {
      {"fillRate", [](auto& j) { j["fillRate"] = 1.5; }},
      {"loadLatencySeconds", [](auto& j) { j["loadLatencySeconds"] = "soon"; }},
      {"rewardedCountdownSeconds", [](auto& j) { j["rewardedCountdownSeconds"] = 0; }},
      {"rewardedCloseDelaySeconds", [](auto& j) { j["rewardedCloseDelaySeconds"] = -1; }},
      {"rewardAmount", [](auto& j) { j["rewardAmount"] = 0; }},
      {"forcedLoadError", [](auto& j) { j["forcedLoadError"] = 2.5; }},
      {"sdkKey", [](auto& j) { j["sdkKey"] = nlohmann::json::array({j["sdkKey"]}); }},
      {"rewardedUnitId", [](auto& j) { j["rewardedUnitId"] = ""; }},
      {"bannerUnitId", [](auto& j) { j.erase("bannerUnitId"); }},
      {"fillrate", [](auto& j) { j["fillrate"] = 0.5; }},
  };
  ScratchDirectory dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    nlohmann::json spoilt = shipped;
    c.spoil(spoilt);
    std::string file = dir.Write("ads.json", spoilt.dump(2));
    // A new sink for each case, so the count of one line below belongs to this load alone.
    auto capture = std::make_shared<CaptureLogSink>();
    EngineGlobalsGuard globals;
    globals.CaptureLog(capture);
    EXPECT_FALSE(AdSettings::Load(file));
    ASSERT_EQ(capture->lines.size(), 1u);
    const std::string& line = capture->lines[0].text;
    EXPECT_EQ(capture->lines[0].level, LogLevel::Error);
    EXPECT_NE(line.find(file + ": " + c.field + ": "), std::string::npos) << line;
    // The secrets are read from the shipped copy, because the spoilt one may have lost or changed
    // them.
    for (const char* secret : {"sdkKey", "rewardedUnitId", "interstitialUnitId", "bannerUnitId"})
      EXPECT_EQ(line.find(shipped[secret].get<std::string>()), std::string::npos) << line;
  }
}

TEST(AdSettings, BrokenJsonNamesTheFileButQuotesNothing) {
  ScratchDirectory dir;
  // The parser's own error message can quote the text it read last, which in this file may be the
  // key. The line must therefore begin with the file's name and a fixed phrase, and hold no part
  // of the content.
  std::string file = dir.Write("ads.json", R"({"sdkKey": "secret-in-a-broken-file" ,, })");
  auto capture = std::make_shared<CaptureLogSink>();
  EngineGlobalsGuard globals;
  globals.CaptureLog(capture);
  EXPECT_FALSE(AdSettings::Load(file));
  ASSERT_EQ(capture->lines.size(), 1u);
  EXPECT_EQ(capture->lines[0].text.rfind(file + ": not valid JSON", 0), 0u) << capture->lines[0].text;
  EXPECT_EQ(capture->lines[0].text.find("secret"), std::string::npos) << capture->lines[0].text;
}

// ---- the scripted layer ----

TEST(AdScripted, AnswersAsScriptedAndRecordsTheCalls) {
  AdSettings settings = ShippedSettings();
  ScriptedAdSdk sdk;
  sdk.rewardLabel = "lives";
  sdk.rewardAmount = 2;
  EventRecorder seen(sdk, settings);
  const std::string& r = settings.rewardedUnitId;

  // Each script is used once, by the first call it fits. The load failure goes to the first load;
  // the display failure stays unused there, because that show already fails for want of a ready
  // unit, and serves the first loadAndShow below. The early close then serves the second, and the
  // third runs without a script and pays the reward.
  sdk.ScriptLoadFails(9);
  sdk.ScriptDisplayFails(12);
  sdk.ScriptCloseEarly();
  sdk.SetKey(settings.sdkKey);
  sdk.Initialize();
  sdk.LoadRewarded(r);
  sdk.ShowRewarded(r, "revive");  // not ready: no script used
  sdk.DeliverEvents();
  EXPECT_EQ(seen.lines, (Lines{"initialized", "loadFailed R 9", "displayFailed R 4"}));

  // A show is answered over several deliveries, so the loop runs until the queue is empty. The
  // lines are cleared first, and each result holds one round only.
  auto loadAndShow = [&] {
    seen.lines.clear();
    sdk.LoadRewarded(r);
    sdk.DeliverEvents();
    sdk.ShowRewarded(r, "revive");
    while (sdk.hasQueuedEvents()) sdk.DeliverEvents();
    return seen.lines;
  };
  EXPECT_EQ(loadAndShow(), (Lines{"loaded R", "displayFailed R 12"}));
  EXPECT_EQ(loadAndShow(), (Lines{"loaded R", "displayed R", "hidden R"}));
  EXPECT_EQ(loadAndShow(), (Lines{"loaded R", "displayed R", "reward R lives 2", "hidden R"}));

  EXPECT_EQ(sdk.key, settings.sdkKey);
  // Four calls before the lambda (SetKey, Initialize, one load, one show) and two in each of its
  // three rounds make 4 + 6 = 10. Deliveries are not counted, and the refused show is recorded
  // like the others, at index 3.
  ASSERT_EQ(sdk.calls.size(), 10u);
  EXPECT_EQ(sdk.calls[3], (ScriptedAdSdk::Call{"ShowRewarded", r, "revive"}));
}

// "displayed" and "hidden" come in separate deliveries, which lets a test look at the game while
// the advertisement is on screen.
TEST(AdScripted, ShowAnswersOneDeliveryAtATime) {
  AdSettings settings = ShippedSettings();
  ScriptedAdSdk sdk;
  EventRecorder seen(sdk, settings);
  sdk.LoadInterstitial(settings.interstitialUnitId);
  EXPECT_TRUE(seen.lines.empty());
  sdk.DeliverEvents();
  sdk.ShowInterstitial(settings.interstitialUnitId, "level end");
  sdk.DeliverEvents();
  EXPECT_EQ(seen.lines, (Lines{"loaded I", "displayed I"}));
  sdk.DeliverEvents();
  EXPECT_EQ(seen.lines, (Lines{"loaded I", "displayed I", "hidden I"}));
}
