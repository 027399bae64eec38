/*
 * Shows rewarded, interstitial and banner advertisements on engine canvases and checks both the
 * objects built and the events the game hears. AdStage wires it up: the presenter is moved into
 * the network and the network into the engine's service, leaving the stage with plain pointers,
 * while listeners turn events into lines of text. Tests load and show an advertisement, step
 * frames of a quarter second, tap objects by path and compare the lines. The last test renders in
 * a headless window and looks at pixels instead.
 */
#include "platform/sdk/ads/canvas_ad_presenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "headless_window.h"
#include "platform/scene/engine.h"
#include "platform/sdk/ads/ad_panel.h"
#include "platform/sdk/ads/ad_sdk_service.h"
#include "platform/sdk/ads/ad_settings.h"
#include "platform/sdk/ads/local_ad_network.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/input_service.h"
#include "platform/ui/text.h"

namespace {
constexpr float kStep = 0.25f;  // exact in binary, so countdowns end on a known frame
using Lines = std::vector<std::string>;

// Unit ids and the key come from the shipped file, while timings and chances are fixed so that
// results depend on the frame count alone.
AdSettings TestSettings() {
  std::optional<AdSettings> s = AdSettings::Load(std::string(TILERISE_SOURCE_ASSETS) + "/Settings/ads.json");
  // Thrown because a function returning a value cannot use ASSERT, and this also runs while the
  // fixture is being constructed.
  if (!s) throw std::runtime_error("the shipped ad settings do not load");
  // With no latency and a fill rate of 1, a load is finished after a single frame.
  s->loadLatencySeconds = 0;
  s->fillRate = 1;
  s->rewardedCountdownSeconds = 2;      // eight frames
  s->rewardedCloseDelaySeconds = 0.5f;  // two frames
  s->interstitialCountdownSeconds = 1;  // four frames
  s->forcedLoadError = s->forcedDisplayError = 0;
  return *s;
}

// The local network showing on a canvas, with what the game hears from it written down as
// lines ("displayed R", "reward R", "hidden R"; R the rewarded unit, I the interstitial one).
class AdStage {
 public:
  AdStage(Engine& engine, SceneObject* stageCanvas, const AdSettings& settings) : engine_(engine), settings_(settings) {
    canvas = stageCanvas;
    auto made = std::make_unique<CanvasAdPresenter>(engine);
    // The pointer is taken before the move empties made. It stays good while the service keeps the
    // network, which owns the presenter.
    presenter = made.get();
    auto network = std::make_unique<LocalAdNetwork>(settings, std::move(made), 1);
    net = network.get();
    engine.service<AdSdkService>().Install(std::move(network));
    // Listeners go on before Initialize, so no event can slip by unheard. They capture this, so
    // the stage must stay where it is while the network can still raise events.
    Watch(net->rewarded, "R");
    Watch(net->interstitial, "I");
    net->rewardReceived.Add([this](const std::string&, const std::string&, int) { lines.push_back("reward R"); });
    net->SetKey(settings.sdkKey);
    net->Initialize();
  }

  // Loads and shows one advertisement, which then has been up for no frame yet.
  void Show(bool rewarded) {
    const std::string& id = rewarded ? settings_.rewardedUnitId : settings_.interstitialUnitId;
    rewarded ? net->LoadRewarded(id) : net->LoadInterstitial(id);
    Step(1);
    // Drops what the load reported but comes before the show, so an event raised within the show
    // call itself is kept.
    lines.clear();
    rewarded ? net->ShowRewarded(id, "revive") : net->ShowInterstitial(id, "level end");
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_.Frame(kStep);
  }
  // Taps an object through the input system, as a finger would; false if there is none to tap.
  bool Tap(const std::string& path) {
    // The result says that a tap was queued, not that the object received it: something lying over
    // the object may take it. The tap is handled in the frame that follows, which also moves a
    // running countdown on by 0.25 s.
    bool queued = engine_.service<InputService>().TapObject(canvas->Find(path));
    Step(1);
    return queued;
  }
  // Call this only while the panel is open; there is no check for a missing object.
  std::string countdown() const { return canvas->Find("AdPanel/Countdown")->GetComponent<Text>()->text; }
  // Find returns inactive objects too, so a close button that is not out yet reads as false.
  bool closeOut() const { return canvas->Find("AdPanel/Close")->activeSelf(); }

  SceneObject* canvas = nullptr;
  CanvasAdPresenter* presenter = nullptr;
  LocalAdNetwork* net = nullptr;
  Lines lines;

 private:
  // role is captured by value because the listeners outlive this call.
  void Watch(AdSdk::FormatEvents& e, std::string role) {
    e.displayed.Add([this, role](const std::string&) { lines.push_back("displayed " + role); });
    e.displayFailed.Add([this, role](const std::string&, int code) {
      lines.push_back(fmt::format("displayFailed {} {}", role, code));
    });
    e.clicked.Add([this, role](const std::string&) { lines.push_back("clicked " + role); });
    e.hidden.Add([this, role](const std::string&) { lines.push_back("hidden " + role); });
  }
  Engine& engine_;
  AdSettings settings_;
};

// A headless engine with a 720 x 1280 canvas, its origin at the bottom-left.
class CanvasAds : public testing::Test {
 protected:
  CanvasAds() { Reset(); }

  void Reset() {
    // The stage goes first, since it holds a reference to the engine and pointers to objects that
    // the engine's service owns.
    stage.reset();
    engine.reset();
    engine = std::make_unique<Engine>();
    engine->ForceFixedDeltaTime(kStep);
    stage = std::make_unique<AdStage>(*engine, MakeCanvas(), settings);
    stage->Step(1);
  }
  SceneObject* MakeCanvas() {
    SceneObject* canvas = engine->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    // With the pivot in the corner, canvas positions count up from (0, 0) at the bottom left,
    // which the corner checks on the banner rely on.
    canvas->transform.pivot = {0, 0};
    canvas->transform.sizeDelta = {720, 1280};
    return canvas;
  }

  AdSettings settings = TestSettings();
  // Declared before stage so that it is destroyed after it, the same order as in Reset.
  std::unique_ptr<Engine> engine;
  std::unique_ptr<AdStage> stage;
};
}  // namespace

TEST_F(CanvasAds, RewardOnlyWhenClosedAfterTheCountdown) {
  struct Case {
    int framesUp;
    std::string countdown;
    bool closeOut;
    Lines heard;  // once the close button has been tapped
  };
  // The countdown rounds up: after 2 frames 1.5 s are left and it still says 2, after 7 frames
  // 0.25 s are left and it says 1. The close button comes out at 0.5 s, which is frame 2. At 7
  // frames the tap's own frame is the eighth, yet no reward is expected, so closing must take
  // effect before the countdown runs out in that frame.
  const Case cases[] = {
      {1, "Reward in 2", false, {"displayed R"}},
      {2, "Reward in 2", true, {"displayed R", "hidden R"}},
      {7, "Reward in 1", true, {"displayed R", "hidden R"}},
      {8, "Reward earned", true, {"displayed R", "reward R", "hidden R"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.framesUp << " frames up");
    Reset();
    stage->Show(true);
    EXPECT_EQ(stage->countdown(), "Reward in 2");
    EXPECT_FALSE(stage->closeOut());
    stage->Step(c.framesUp);
    EXPECT_EQ(stage->countdown(), c.countdown);
    EXPECT_EQ(stage->closeOut(), c.closeOut);
    EXPECT_EQ(stage->Tap("AdPanel/Close"), c.closeOut);
    EXPECT_EQ(stage->lines, c.heard);
    EXPECT_EQ(stage->presenter->isOpen(), !c.closeOut);
    // The panel must be gone from the canvas, not just inactive, since Find would still return an
    // inactive one.
    EXPECT_EQ(stage->canvas->Find("AdPanel") != nullptr, !c.closeOut);
  }
}

TEST_F(CanvasAds, InterstitialClosesAfterItsCountdownAndReportsTapsOnTheAdvertisement) {
  stage->Show(false);
  stage->Step(1);
  EXPECT_EQ(stage->countdown(), "Close in 1");
  EXPECT_TRUE(stage->Tap("AdPanel/Advertisement/LearnMore"));
  // No close button is out yet, so nothing is queued, but the call still runs a frame. The two
  // taps and the two single steps make four frames, the full second of the countdown.
  EXPECT_FALSE(stage->Tap("AdPanel/Close"));
  stage->Step(1);
  EXPECT_EQ(stage->countdown(), "");
  EXPECT_TRUE(stage->Tap("AdPanel/Close"));
  EXPECT_EQ(stage->lines, (Lines{"displayed I", "clicked I", "hidden I"}));
}

TEST_F(CanvasAds, PanelTakesEveryTapMeantForTheGameBeneath) {
  int plays = 0;
  // In the bottom-left corner, where only the backdrop lies over it.
  SceneObject* play = engine->CreateObject("Play", stage->canvas);
  play->transform.anchorMin = play->transform.anchorMax = play->transform.pivot = {0, 0};
  // The button covers x 20 to 220 and y 20 to 120.
  play->transform.anchoredPosition = {20, 20};
  play->transform.sizeDelta = {200, 100};
  auto* button = play->AddComponent<Button>();
  button->targetGraphic = play->AddComponent<Image>();
  button->AddListener([&plays] { ++plays; });

  stage->Show(true);
  // As the last child, the panel lies over its siblings, the button among them.
  EXPECT_EQ(stage->canvas->child(stage->canvas->childCount() - 1)->name, "AdPanel");
  // Queued, but the panel lies over the button and takes the tap, so plays stays at 0.
  EXPECT_TRUE(stage->Tap("Play"));
  stage->Step(2);
  EXPECT_EQ(plays, 0);
  EXPECT_TRUE(stage->Tap("AdPanel/Close"));
  // The same tap now gets through, which shows that the panel had been stopping it and not a badly
  // placed button.
  EXPECT_TRUE(stage->Tap("Play"));
  EXPECT_EQ(plays, 1);
}

// A scene may lay a backdrop canvas under the game's: the advertisement goes over the game.
TEST_F(CanvasAds, TheAdvertisementGoesOnTheTopmostCanvas) {
  SceneObject* backdrop = stage->canvas;
  // Made after the first canvas, so it lies on top of it.
  SceneObject* game = MakeCanvas();
  stage->Show(true);
  stage->Step(1);
  EXPECT_NE(game->Find("AdPanel"), nullptr);
  EXPECT_EQ(backdrop->Find("AdPanel"), nullptr);
}

TEST_F(CanvasAds, WithNoActiveCanvasTheShowFailsAndTheAdvertisementStaysReady) {
  stage->canvas->SetActive(false);
  stage->Show(true);
  stage->Step(1);
  // The show fails, but the loaded advertisement is not used up. That is why it can be shown
  // further down without another load.
  EXPECT_EQ(stage->lines, Lines{"displayFailed R 6"});
  EXPECT_TRUE(stage->net->IsRewardedReady(settings.rewardedUnitId));

  stage->canvas->SetActive(true);
  stage->lines.clear();
  stage->net->ShowRewarded(settings.rewardedUnitId, "revive");
  stage->Step(1);
  EXPECT_EQ(stage->lines, Lines{"displayed R"});
}

TEST_F(CanvasAds, CanvasTakenDownMidShowEndsTheShowingWithoutReward) {
  stage->Show(true);
  stage->Step(3);
  // Three frames are 0.75 s, well before the reward is due at 2 s. The game must still hear
  // "hidden", or it would go on waiting for the showing to end.
  stage->canvas->Destroy();
  stage->Step(1);
  EXPECT_EQ(stage->lines, (Lines{"displayed R", "hidden R"}));
  EXPECT_FALSE(stage->presenter->isOpen());

  // The old pointer refers to a destroyed object. Showing again on a new canvas proves that the
  // presenter kept nothing from the lost one.
  stage->canvas = MakeCanvas();
  stage->Show(true);
  stage->Step(1);
  EXPECT_EQ(stage->lines, Lines{"displayed R"});
  EXPECT_TRUE(stage->presenter->isOpen());
}

TEST_F(CanvasAds, BannerIsABarAlongTheBottomInItsBackgroundWithReadableText) {
  struct Case {
    Color background, text;
  };
  const Color black = Color::FromBytes(0, 0, 0), cream = Color::FromBytes(250, 240, 210);
  // Black gets white text and cream gets near-black, so the text colour has to follow the
  // brightness of the background.
  const Case cases[] = {{black, Color::white()}, {cream, Color::FromBytes(20, 20, 28)}};
  // Remembers the first round's banner. The second round must recolour that same object.
  SceneObject* shown = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.background.r);
    stage->net->CreateBanner(settings.bannerUnitId, c.background);
    stage->net->ShowBanner(settings.bannerUnitId);
    SceneObject* banner = stage->canvas->Find("AdBanner");
    ASSERT_NE(banner, nullptr);
    if (shown) {
      EXPECT_EQ(banner, shown);  // shown again, not built twice
    }
    shown = banner;
    EXPECT_TRUE(banner->activeInHierarchy());
    EXPECT_EQ(stage->canvas->child(stage->canvas->childCount() - 1), banner);
    auto corners = banner->transform.GetWorldCorners();
    EXPECT_EQ(corners[0], Vec2(0, 0));
    // Corner 0 is bottom-left and corner 2 top-right, so the bar spans the full 720 and is 100
    // high.
    EXPECT_EQ(corners[2], Vec2(720, 100));
    EXPECT_EQ(banner->GetComponent<Image>()->color, c.background);
    EXPECT_EQ(banner->GetComponentInChildren<Text>()->color, c.text);

    // Hiding only deactivates the object, which leaves it there for the next round to reuse.
    stage->net->HideBanner(settings.bannerUnitId);
    EXPECT_FALSE(banner->activeInHierarchy());
  }
}

// ---- drawn in a window ----

using CanvasAdsDrawn = HeadlessWindow;

TEST_F(CanvasAdsDrawn, BannerAlongTheBottomAndTheAdvertisementOverEverything) {
  SceneObject* canvas = engine().CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>();
  SceneObject* game = engine().CreateObject("Game", canvas);
  // Anchors at opposite corners with no extra size stretch the red image over the whole canvas.
  game->transform.anchorMin = {0, 0};
  game->transform.anchorMax = {1, 1};
  game->transform.sizeDelta = {0, 0};
  game->AddComponent<Image>()->color = {1, 0, 0};
  AdSettings settings = TestSettings();
  AdStage stage(engine(), canvas, settings);
  auto count = [](const Renderer::Pixels& p, Color colour) {
    int n = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) n += Near(p.at(x, y), colour) ? 1 : 0;
    return n;
  };
  const Color green{0, 1, 0}, red{1, 0, 0};

  stage.net->CreateBanner(settings.bannerUnitId, green);
  stage.net->ShowBanner(settings.bannerUnitId);
  Renderer::Pixels p = Draw();
  // Row 2 is near the bottom edge, because rows count upwards here. Both ends are sampled to show
  // that the bar reaches across the window.
  EXPECT_TRUE(Near(p.at(3, 2), green));
  EXPECT_TRUE(Near(p.at(kWidth - 3, 2), green));
  EXPECT_TRUE(Near(p.at(kWidth / 2, kHeight / 2), red));

  stage.net->LoadRewarded(settings.rewardedUnitId);
  // This draw is there to run the frame in which the load finishes; its pixels are not used.
  Draw();
  stage.net->ShowRewarded(settings.rewardedUnitId, "revive");
  p = Draw();
  // Not one red or green pixel may remain, so the panel covers the banner as well as the game.
  // This works only while the advertisement's own artwork avoids those two colours.
  EXPECT_EQ(count(p, red), 0);
  EXPECT_EQ(count(p, green), 0);
}
