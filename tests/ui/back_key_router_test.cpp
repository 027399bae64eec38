#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "core/ggui.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/sdk/ads/ad_panel.h"
#include "platform/sdk/ads/house_ad.h"
#include "support/game_harness.h"
#include "ui/back_key_target.h"

namespace {

using Lines = std::vector<std::string>;

// A panel's answer to the back key: it writes its label down and takes the key or lets it
// through.
class Answer : public Component, public BackKeyTarget {
 public:
  std::string label;
  bool takes = true;
  Lines* heard = nullptr;

  bool OnBackKey() override {
    heard->push_back(label);
    return takes;
  }
};

struct PanelDef {
  std::string name;
  std::vector<bool> answers;  // one Answer each, labelled name, name.2, ...
  bool active = true;
};

// The game at its start panel, with test panels put on the canvas above it, lowest first.
class BackKeyRouterTest : public testing::Test {
 protected:
  BackKeyRouterTest() { Restart(); }

  void Restart() {
    game.reset();  // one game at a time: a harness sets the engine's globals
    game = std::make_unique<GameHarness>();
    game->Start();
    heard.clear();
    closed.reset();
  }

  void Open(const std::vector<PanelDef>& panels) {
    for (const PanelDef& def : panels) {
      SceneObject* panel = game->engine.CreateObject(def.name, GGUI::FindCanvas());
      for (std::size_t i = 0; i < def.answers.size(); ++i) {
        auto* answer = panel->AddComponent<Answer>();
        answer->label = i == 0 ? def.name : def.name + "." + std::to_string(i + 1);
        answer->takes = def.answers[i];
        answer->heard = &heard;
      }
      panel->SetActive(def.active);
    }
    game->Frames(1);
  }

  // The full-screen advertisement on top of the canvas, as the ad network opens it; `closed`
  // is set once it has told how it ended.
  AdPanel* OpenAdvertisement() {
    AdPanel* ad = HouseAd::BuildPanel(*GGUI::FindCanvas());
    ad->Begin(
        {.rewarded = true, .rewardSeconds = 2, .closeDelaySeconds = 0.5f}, [this](bool watched) { closed = watched; },
        nullptr);
    game->Frames(1);
    return ad;
  }

  void StartBattle() {
    ASSERT_TRUE(game->Click("Canvas/LoginPanel/Card/Start"));
    ASSERT_NE(Battle::Instance, nullptr);
  }

  std::unique_ptr<GameHarness> game;
  Lines heard;
  std::optional<bool> closed;
};

TEST_F(BackKeyRouterTest, TheTopmostPanelThatTakesTheKeyEndsIt) {
  struct Case {
    const char* what;
    std::vector<PanelDef> panels;
    Lines heard;
  };
  const Case cases[] = {
      {"the topmost takes it", {{"Low", {true}}, {"Top", {true}}}, {"Top"}},
      {"the topmost lets it through", {{"Low", {true}}, {"Top", {false}}}, {"Top", "Low"}},
      {"an inactive panel is passed over", {{"Low", {true}}, {"Top", {true}, false}}, {"Low"}},
      {"a panel without an answer is passed over", {{"Low", {true}}, {"Top", {}}}, {"Low"}},
      {"a panel's second answer takes it", {{"Low", {true}}, {"Top", {false, true}}}, {"Top", "Top.2"}},
      {"nobody takes it", {{"Low", {false}}, {"Top", {false}}}, {"Top", "Low"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    Open(c.panels);
    game->PressBack();
    EXPECT_EQ(heard, c.heard);
    // The start panel beneath them all does not answer the key, and stays.
    EXPECT_NE(game->Find("Canvas/LoginPanel"), nullptr);
  }
}

TEST_F(BackKeyRouterTest, AnOpenAdvertisementClosesOnlyOnceItsCloseButtonIsOut) {
  Open({{"Beneath", {true}}});
  AdPanel* ad = OpenAdvertisement();
  ASSERT_FALSE(ad->closeAvailable());

  game->PressBack();
  EXPECT_NE(game->Find("Canvas/AdPanel"), nullptr) << "no close button to press yet";
  EXPECT_EQ(closed, std::nullopt);
  EXPECT_EQ(heard, Lines{}) << "the panel beneath the advertisement must not hear it";

  game->Seconds(0.5f);
  ASSERT_TRUE(game->Find("Canvas/AdPanel/Close")->activeSelf());
  game->PressBack();
  EXPECT_EQ(game->Find("Canvas/AdPanel"), nullptr);
  EXPECT_EQ(closed, std::optional<bool>(false)) << "closed before the reward countdown ran out";
  EXPECT_EQ(heard, Lines{});

  game->PressBack();
  EXPECT_EQ(heard, Lines{"Beneath"});
}

TEST_F(BackKeyRouterTest, LeavingTheGameAsksThePanelsOnlyWhileABattleRuns) {
  enum class Play { None, Running, Paused };
  enum class Event { FocusLost, FocusGained, Background };
  struct Case {
    const char* what;
    Play play;
    Event event;
    Lines heard;
  };
  const Case cases[] = {
      {"focus lost on the start panel", Play::None, Event::FocusLost, {}},
      {"sent away from the start panel", Play::None, Event::Background, {}},
      {"focus lost in a battle", Play::Running, Event::FocusLost, {"Top"}},
      {"sent away from a battle", Play::Running, Event::Background, {"Top"}},
      {"focus back in a battle", Play::Running, Event::FocusGained, {}},
      {"focus lost in a paused battle", Play::Paused, Event::FocusLost, {}},
      {"sent away from a paused battle", Play::Paused, Event::Background, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    if (c.play != Play::None) StartBattle();
    if (c.play == Play::Paused) Battle::Instance->pause(true);
    Open({{"Top", {true}}});
    if (c.event == Event::Background) game->SetInBackground(true);
    else game->SetFocus(c.event == Event::FocusGained);
    EXPECT_EQ(heard, c.heard);
  }
}

// The router stays from the first scene: a scene loaded again has a new canvas, and the copy it
// brings of the router must not send the key a second time.
TEST_F(BackKeyRouterTest, ASceneLoadedAgainStillGoesBackOnce) {
  game->Start();
  Open({{"Top", {true}}});
  game->PressBack();
  EXPECT_EQ(heard, Lines{"Top"});
}

// Switching away while an advertisement is up over a running battle must not close it, nor
// reach the panels under it.
TEST_F(BackKeyRouterTest, LeavingLeavesAnAdvertisementAsItIs) {
  StartBattle();
  Open({{"Beneath", {true}}});
  OpenAdvertisement();
  game->Seconds(0.5f);
  game->SetFocus(false);
  game->SetInBackground(true);
  EXPECT_NE(game->Find("Canvas/AdPanel"), nullptr);
  EXPECT_EQ(closed, std::nullopt);
  EXPECT_EQ(heard, Lines{});
}

}  // namespace
