/*
 * Checks the revive offer's countdown and the ways it can end: running out, the back key, or an
 * advertisement that pays, fails or is closed early. ReviveScene brings each test to the same
 * point, a paused battle with the panel open, and ShownAtEndPanel listens to the log to catch the
 * countdown's text while the end panel is being filled. The tests then step frames and compare the
 * label, the open panels and the logged events.
 */
#include "ui/revive_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/map_controller.h"
#include "battle/tile_container.h"
#include "battle/tile_controller.h"
#include "core/ggui.h"
#include "platform/scene/scene_object.h"
#include "platform/system/log_sink.h"
#include "platform/testing/scripted_ad_sdk.h"
#include "platform/ui/text.h"
#include "support/game_harness.h"

namespace {

const char* const kPanel = "Canvas/RevivePanel";
const char* const kSeconds = "Canvas/RevivePanel/Card/Timer/Seconds";
const char* const kRevive = "Canvas/RevivePanel/Card/Revive";
constexpr int kCountdownFrames = 180;  // 3 seconds at the harness's 60 frames a second

// What the countdown showed at the moment the end panel was filled.
class ShownAtEndPanel : public LogSink {
 public:
  // The moment is recognised by a piece of the logged text, which must match letter for letter.
  // Reading the label from within the log call catches a value that is gone by the time a test can
  // look after the frame.
  void Write(LogLevel, std::string_view line) override {
    if (line.find("set succss") != std::string_view::npos) seen.push_back(countdown ? countdown->text : "(none)");
  }
  // Borrowed from the revive panel's label, so it may be read only while that label exists.
  const Text* countdown = nullptr;
  std::vector<std::string> seen;
};

// The revive offer over a battle that has just stopped, as the end of a level leaves it. The
// advertisements are scripted before the game starts.
class ReviveScene {
 public:
  // The script and the log capture come before Start, so they are in force from the first load and
  // the first line. The checks are EXPECT because a fatal assertion cannot be used in a
  // constructor.
  explicit ReviveScene(void (*script)(ScriptedAdSdk&) = nullptr) {
    if (script) script(game.ads());
    game.globals.CaptureLog(shown);
    game.Start();
    EXPECT_TRUE(game.Click("Canvas/LoginPanel/Card/Start"));
    game.Frames(10);  // the advertisement loads
    Battle::Instance->pause(true);
    EXPECT_NE(GGUI::AddPanel(UIName::RevivePanel), nullptr);
    shown->countdown = game.Find(kSeconds)->GetComponent<Text>();
  }

  std::string Countdown() const {
    SceneObject* label = game.Find(kSeconds);
    return label ? label->GetComponent<Text>()->text : "(closed)";
  }
  bool LossPanelOpen() const {
    SceneObject* lose = game.Find("Canvas/EndPanel/Card/Lose");
    return lose && lose->activeInHierarchy();
  }
  // Frames until the end panel opens, at most `limit`.
  int FramesUntilLossPanel(int limit) {
    // Tests before it steps, so a panel already open gives 0; a result equal to the limit does not
    // tell whether the panel opened.
    int frames = 0;
    for (; !LossPanelOpen() && frames < limit; ++frames) game.Frames(1);
    return frames;
  }

  GameHarness game;
  std::shared_ptr<ShownAtEndPanel> shown = std::make_shared<ShownAtEndPanel>();
};

TEST(RevivePanelTest, CountsThreeTwoOneThenZeroAndOpensTheLossPanelOnce) {
  ReviveScene scene;
  std::vector<std::string> texts;
  // Allows 240 frames, a second more than the countdown needs, and stops early once the panel is
  // gone.
  for (int frame = 0; frame < kCountdownFrames + 60 && scene.game.Find(kPanel); ++frame) {
    scene.game.Frames(1);
    // Only changes are kept, so 180 frames shrink to three texts. The panel is looked up again
    // because the frame just run may have closed it; that is why the final "0" shows up only in
    // the log sink.
    if (scene.game.Find(kPanel) && (texts.empty() || texts.back() != scene.Countdown()))
      texts.push_back(scene.Countdown());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_EQ(scene.game.Find(kPanel), nullptr);
  EXPECT_EQ(scene.shown->seen, std::vector<std::string>{"0"});

  // Time for a second end panel to appear, if the countdown could fire twice.
  scene.game.Seconds(2);
  int endPanels = 0;
  for (const auto& child : scene.game.Find("Canvas")->children()) endPanels += child->name == "EndPanel";
  EXPECT_EQ(endPanels, 1);
  EXPECT_TRUE(scene.LossPanelOpen());
  EXPECT_EQ(scene.game.events.Named("LevelGame_Fail").size(), 1u);
  EXPECT_TRUE(Battle::Instance->isPause);
}

TEST(RevivePanelTest, TheBackKeyEndsTheCountdownAtOnce) {
  ReviveScene scene;
  scene.game.Frames(30);
  EXPECT_TRUE(scene.game.Find(kPanel)->GetComponent<RevivePanel>()->OnBackKey());
  // No frame is run after the key, so the zero and the loss panel must come within the call
  // itself.
  EXPECT_EQ(scene.shown->seen, std::vector<std::string>{"0"});
  EXPECT_TRUE(scene.LossPanelOpen());
  // Longer than a whole countdown, so one still running would fill the end panel a second time.
  scene.game.Seconds(4);
  EXPECT_EQ(scene.shown->seen.size(), 1u);
}

// Pressed with 1.4 seconds left: an advertisement that does not pay lets the countdown go on from
// there, showing 2; one closed before its reward never answers, and the countdown stands.
TEST(RevivePanelTest, AnAdvertisementThatDoesNotPayResumesTheCountdownWhereItStopped) {
  struct Case {
    const char* name;
    void (*script)(ScriptedAdSdk&);
    bool resumes;
  };
  const Case cases[] = {
      {"display fails", [](ScriptedAdSdk& ads) { ads.ScriptDisplayFails(3); }, true},
      {"not ready",
       [](ScriptedAdSdk& ads) {
         // Six failed loads are scripted so that no advertisement is ready when the button is
         // pressed.
         for (int i = 0; i < 6; ++i) ads.ScriptLoadFails(2);
       },
       true},
      {"closed early", [](ScriptedAdSdk& ads) { ads.ScriptCloseEarly(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReviveScene scene(c.script);
    scene.game.Frames(95);  // the press's own frame counts too: 96 frames, 1.6 seconds
    ASSERT_TRUE(scene.game.Click(kRevive));
    EXPECT_EQ(scene.game.events.Named("Ad_Click_AdRevive").size(), 1u);
    scene.game.Frames(1);
    EXPECT_EQ(scene.Countdown(), "2");
    if (c.resumes) {
      const int left = scene.FramesUntilLossPanel(kCountdownFrames);
      // 180 frames less the 96 used leave 84, and one more has just run; the range allows a little
      // slack on both sides. A countdown begun afresh would take far longer.
      EXPECT_GE(left, 82);
      EXPECT_LE(left, 85);
    } else {
      // Far more than the 1.4 seconds left, so a countdown that moved at all would have ended.
      scene.game.Seconds(5);
      EXPECT_EQ(scene.Countdown(), "2");
      EXPECT_FALSE(scene.LossPanelOpen());
    }
  }
}

TEST(RevivePanelTest, AWatchedAdvertisementSweepsTheBoardAndPlaysOn) {
  ReviveScene scene;
  // These references turn false once their objects are destroyed, which is how the end of the test
  // tells that the old tiles are gone.
  std::vector<Ref<SceneObject>> board;
  for (const auto& cell : Battle::mapController->tileContainers)
    if (cell->tile && cell->tile->trans) board.push_back(cell->tile->trans);
  ASSERT_FALSE(board.empty());

  scene.game.Frames(1);  // the panel is in view
  ASSERT_TRUE(scene.game.Click(kRevive));
  scene.game.Frames(5);
  EXPECT_EQ(scene.game.Find(kPanel), nullptr);
  EXPECT_EQ(scene.game.events.Named("Ad_Reward_AdRevive").size(), 1u);
  EXPECT_FALSE(Battle::Instance->isPause);

  // Longer than the full countdown, so the test also shows that the offer no longer runs behind
  // the resumed level.
  scene.game.Seconds(5);
  for (const auto& tile : board) EXPECT_FALSE(tile) << "a tile of the old board is still there";
  EXPECT_FALSE(scene.LossPanelOpen());
  EXPECT_TRUE(scene.shown->seen.empty());
}

}  // namespace
