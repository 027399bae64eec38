/*
 * Drives the ad manager over a scripted ad layer and checks what its callers hear, which events it
 * sends and when it loads again. SetUp steps the game until a first advertisement is loaded; a
 * test then scripts the layer's coming answers, shows a placement and steps frames so that they
 * arrive. The script has to be set before the showing it concerns, because the end of a showing
 * asks for the next load at once.
 */
#include "ads/ad_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/engine.h"
#include "platform/sdk/ads/ad_sdk_service.h"
#include "platform/testing/scripted_ad_sdk.h"
#include "support/game_harness.h"

namespace {

// The ad service as the first scene carries it, over the scripted ad layer: each answer of the
// layer arrives one delivery later, and deliveries happen within a frame.
class AdManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    game.Start();
    game.Frames(2);  // initialised, then the first rewarded advertisement loaded
    // A fatal failure in SetUp skips the test body, which uses the instance without checking it
    // again.
    ASSERT_TRUE(AdManager::instance);
  }

  // Shows `placement` and returns every result its caller heard within `frames` frames.
  std::vector<std::string> Show(const std::string& placement, int frames = 4) {
    // The callback writes to this local, so `frames` must be enough for the answer to arrive
    // before the return.
    std::vector<std::string> heard;
    AdManager::instance->ShowRewardAd([&heard](const std::string& result) { heard.push_back(result); }, placement);
    game.Frames(frames);
    return heard;
  }
  // Counts the loads asked for since the start, filled or failed, SetUp's first one included;
  // tests therefore compare with an earlier count.
  int Loads() {
    int n = 0;
    for (const auto& call : game.ads().calls) n += call.method == "LoadRewarded";
    return n;
  }
  // Steps frame by frame until the next rewarded load is asked for.
  float SecondsUntilNextLoad() {
    int loads = Loads();
    int frames = 0;
    // The bound of 3600 frames ends the wait when no load is ever asked for, instead of hanging
    // the test.
    while (Loads() == loads && frames < 60 * 60) {
      game.Frames(1);
      ++frames;
    }
    return static_cast<float>(frames) * GameHarness::kStep;
  }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& event : game.events.events) names.push_back(event.name);
    return names;
  }

  GameHarness game;
};

TEST_F(AdManagerTest, StartsTheLayerWithTheKeyOfTheSettingsAndKeepsOneAdvertisementLoaded) {
  EXPECT_EQ(game.ads().key, "tilerise-local-ads-4c1e9a");
  EXPECT_TRUE(AdManager::instance->bInitOk);
  EXPECT_EQ(Loads(), 1);
  EXPECT_TRUE(game.ads().IsRewardedReady(AdManager::instance->rewardedAdUnitId));
}

TEST_F(AdManagerTest, AWatchedAdvertisementSaysSuccOnceAndSendsItsThreeEvents) {
  // Drops what the start has logged, so that the list compared below holds this showing's events
  // only.
  game.events.events.clear();
  EXPECT_EQ(Show("AdRevive"), std::vector<std::string>{"succ"});
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"Ad_Click_AdRevive", "Ad_Suc_AdRevive", "Ad_Reward_AdRevive"}));
  EXPECT_EQ(game.ads().calls.back(), (ScriptedAdSdk::Call{"LoadRewarded", "local-rewarded-main", ""}))
      << "a new advertisement is loaded as soon as one is closed";
  for (const auto& call : game.ads().calls)
    if (call.method == "ShowRewarded") {
      EXPECT_EQ(call.placement, "AdRevive");
    }
}

TEST_F(AdManagerTest, AnAdvertisementClosedEarlySaysNothingEvenAfterARewardedOne) {
  // The rewarded showing comes first on purpose: a reward still remembered from it would turn the
  // early close below into a false "succ".
  ASSERT_EQ(Show("AdClean"), std::vector<std::string>{"succ"});
  game.ads().ScriptCloseEarly();
  game.events.events.clear();
  EXPECT_TRUE(Show("AdFrost").empty());
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"Ad_Click_AdFrost", "Ad_Suc_AdFrost"}));
}

TEST_F(AdManagerTest, AnAdvertisementThatCannotDisplaySaysFailAndLoadsAnother) {
  game.ads().ScriptDisplayFails(7);
  int loads = Loads();
  EXPECT_EQ(Show("AdLevelCoin"), std::vector<std::string>{"fail"});
  EXPECT_EQ(Loads(), loads + 1);
}

TEST_F(AdManagerTest, NothingLoadedSaysNoreadyAtOnceAndSchedulesOneReload) {
  game.ads().ScriptLoadFails(3);  // the reload after the next showing fails
  ASSERT_EQ(Show("AdClean"), std::vector<std::string>{"succ"});
  int loads = Loads();
  ASSERT_EQ(AdManager::instance->retryAttemptReward, 1);

  std::vector<std::string> heard;
  game.events.events.clear();
  AdManager::instance->ShowRewardAd([&heard](const std::string& r) { heard.push_back(r); }, "AdRevive");
  EXPECT_EQ(heard, std::vector<std::string>{"noready"}) << "before ShowRewardAd returns";
  EXPECT_EQ(EventNames(), std::vector<std::string>{"Ad_Click_AdRevive"});
  EXPECT_EQ(AdManager::instance->retryAttemptReward, 1) << "a reload is pending already";

  EXPECT_EQ(Loads(), loads);
  // Show has stepped four frames, and those after the failed load already count towards the two
  // seconds, hence the tolerance of four steps.
  EXPECT_NEAR(SecondsUntilNextLoad(), 2.f, 4 * GameHarness::kStep);
}

TEST_F(AdManagerTest, ARequestWhileALoadIsUnderwayWaitsForTheRetryDelay) {
  // Asked again from the "fail" answer, the new load is underway and no reload is pending.
  game.ads().ScriptDisplayFails(1);
  std::vector<std::string> heard;
  AdManager::instance->ShowRewardAd(
      [&](const std::string& result) {
        heard.push_back(result);
        if (result == "fail")
          AdManager::instance->ShowRewardAd([&](const std::string& again) { heard.push_back(again); }, "AdClean");
      },
      "AdClean");
  // One frame is enough: the failed display is delivered in it, and the nested request hears
  // "noready" within its own call, before the load underway can be answered.
  game.Frames(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"fail", "noready"}));
  EXPECT_TRUE(AdManager::instance->IsInvoking("LoadRewardedAd"));
}

TEST_F(AdManagerTest, FailedLoadsRetryAfterTwoFourEightSecondsAndAgainTwoAfterAFill) {
  struct Step {
    bool fills;
    float expectedDelay;  // before the load that follows this one
  };
  // The wait is two to the power of the failures in a row, so three failures give 2, 4 and 8
  // seconds. The fill sets the count back to 0, and the failure after it waits 2 again, not 16.
  // The filled load's own 0 is never read.
  const std::vector<Step> steps = {{false, 2}, {false, 4}, {false, 8}, {true, 0}, {false, 2}};
  for (const Step& step : steps) {
    if (step.fills) {
      game.ads().ScriptLoadFills();
    } else {
      game.ads().ScriptLoadFails(2);
    }
  }
  // The reload after this showing is the first scripted load.
  ASSERT_EQ(Show("AdClean"), std::vector<std::string>{"succ"});
  // Each wait ends when the next scripted load is asked for, so the turns go through the loads in
  // order. After the filled load no retry is due; showing its advertisement is what brings the
  // next load.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "load " << i);
    if (steps[i].fills) {
      EXPECT_EQ(AdManager::instance->retryAttemptReward, 0);
      Show("AdFrost");  // uses it up; its reload is the next scripted load
      continue;
    }
    EXPECT_NEAR(SecondsUntilNextLoad(), steps[i].expectedDelay, 2 * GameHarness::kStep);
  }
}

// The seventh attempt gives 2 to the 7th, 128 seconds, which shows that the delay is not held at a
// ceiling up to there.
TEST(AdManagerRetryDelayTest, DoublesWithoutBound) {
  EXPECT_EQ(AdManager::RetryDelay(1), 2.f);
  EXPECT_EQ(AdManager::RetryDelay(3), 8.f);
  EXPECT_EQ(AdManager::RetryDelay(7), 128.f);
}

TEST(AdManagerSettings, TakesTheKeyAndUnitIdsTheLayerWasMadeWith) {
  GameHarness game;
  AdSettings made;
  made.sdkKey = "key-of-the-layer";
  made.rewardedUnitId = "rewarded-of-the-layer";
  made.interstitialUnitId = "interstitial-of-the-layer";
  auto ads = std::make_unique<ScriptedAdSdk>();
  // Taken before the pointer is moved into the service; the object itself stays where it is, so
  // the key it was given can be read after the start.
  ScriptedAdSdk& layer = *ads;
  game.engine.service<AdSdkService>().Install(std::move(ads), made);
  game.Start();
  game.Frames(2);
  EXPECT_EQ(layer.key, "key-of-the-layer");
  EXPECT_EQ(AdManager::instance->rewardedAdUnitId, "rewarded-of-the-layer");
  EXPECT_EQ(AdManager::instance->interstitialAdUnitId, "interstitial-of-the-layer");
}

}  // namespace
