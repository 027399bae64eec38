/*
 * Tests pausing a level in play and each way out of the pause: back into play, a restart or home,
 * along with the sound and music switches. LevelInPlay starts the level and reports the pause
 * state, the number of open panels and the sounds played, while GameHarness delivers the clicks
 * and keys. The open pause panel holds one extra BT_EXIT handler on the battle's bus, which must
 * go when play resumes. A switch on this panel saves the record at once, so tests take the save
 * count beforehand and compare.
 */
#include "ui/stop_panel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "battle/battle.h"
#include "battle/battle_data.h"
#include "core/e_event.h"
#include "core/e_event_name.h"
#include "data/user_data.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/graphic.h"
#include "platform/ui/toggle.h"
#include "support/game_harness.h"
#include "ui/level_in_play.h"
#include "ui/music_toggle.h"
#include "ui/sound_toggle.h"

namespace {

const char* const kBack = "Canvas/BattlePanel/Top/Back";
const char* const kMusic = "Canvas/StopPanel/Card/Music";
const char* const kSound = "Canvas/StopPanel/Card/Sound";
const char* const kContinue = "Canvas/StopPanel/Card/Continue";

StopPanel* Panel(const GameHarness& game) {
  SceneObject* panel = game.Find("Canvas/StopPanel");
  // Null when the panel is closed; callers that use the result directly need it open.
  return panel ? panel->GetComponent<StopPanel>() : nullptr;
}
// Dereferences without a check, so the pause panel must be open when this is called.
Toggle& Switch(const GameHarness& game, const char* path) { return *game.Find(path)->GetComponent<Toggle>(); }
// Parsed anew from the store's text, so it shows what was really saved and not the record in
// memory.
UserData Saved(const GameHarness& game) { return UserData::FromJson(game.store.GetString(UserData::KEY)); }
bool MusicPlaying() { return AudioManager::instance->loopAS.at(0)->isPlaying(); }

// Every way back into play closes the panel, resumes the battle's timer where it stood and
// takes the panel's exit handler off the bus.
TEST(StopPanelTest, ContinueCloseAndTheBackKeyResumeTheLevelWhereItStopped) {
  // A failed ASSERT inside one of these functions leaves only that function; the test goes on to
  // the checks after it. The back key is called on the panel directly, so it runs its own two
  // frames.
  const std::vector<std::pair<const char*, std::function<void(GameHarness&)>>> ways = {
      {"continue", [](GameHarness& game) { ASSERT_TRUE(game.Click(kContinue)); }},
      {"close", [](GameHarness& game) { ASSERT_TRUE(game.Click("Canvas/StopPanel/Card/Close")); }},
      {"back key",
       [](GameHarness& game) {
         EXPECT_TRUE(Panel(game)->OnBackKey());
         game.Frames(2);
       }},
  };
  for (const auto& [way, resume] : ways) {
    SCOPED_TRACE(way);
    GameHarness game;
    LevelInPlay level(game);
    ASSERT_NO_FATAL_FAILURE(level.Start());
    bool due = false;
    // A one-second delay measures the pause: 0.5 seconds pass before it and 3 during it, which
    // must not count. At 0.3 seconds after it the timer stands at 0.8 and is not due.
    Battle::gTimer->addDelay([&due] { due = true; }, 1.0f);
    game.Seconds(0.5f);
    // Other handlers may be on the bus already, so the panel's own is seen as a difference of one.
    const int exitHandlers = Battle::eevent->handlerCount(EEventName::BT_EXIT);

    ASSERT_TRUE(game.Click(kBack));
    EXPECT_TRUE(LevelInPlay::paused());
    ASSERT_EQ(level.panels("StopPanel"), 1);
    EXPECT_EQ(Battle::eevent->handlerCount(EEventName::BT_EXIT), exitHandlers + 1);
    game.Seconds(3);
    EXPECT_FALSE(due);

    resume(game);
    EXPECT_EQ(level.panels("StopPanel"), 0);
    EXPECT_FALSE(LevelInPlay::paused());
    EXPECT_EQ(Battle::eevent->handlerCount(EEventName::BT_EXIT), exitHandlers);
    game.Seconds(0.3f);
    EXPECT_FALSE(due) << "the delay started over or ran on while paused";
    // Brings the time in play to 1.2 seconds. A delay started over at the resume would have only
    // 0.7 and still not be due.
    game.Seconds(0.4f);
    EXPECT_TRUE(due);
  }
}

TEST(StopPanelTest, TheBackKeyOnTheBoardPausesAndOpensThePanel) {
  GameHarness game;
  LevelInPlay level(game);
  ASSERT_NO_FATAL_FAILURE(level.Start());
  // Called on the battle panel itself, with no key sent through the harness.
  EXPECT_TRUE(level.hud().OnBackKey());
  game.Frames(1);
  EXPECT_TRUE(LevelInPlay::paused());
  EXPECT_EQ(level.panels("StopPanel"), 1);
}

TEST(StopPanelTest, RestartPlaysTheSameLevelAfresh) {
  GameHarness game;
  LevelInPlay level(game);
  // Values other than 1, so a restart that fell back to the first level or the lowest difficulty
  // would be noticed.
  ASSERT_NO_FATAL_FAILURE(level.Start({.level = 5, .difficulty = 4}));
  // 600 points earn the first star, which gives the restart both a score and a star to clear.
  level.hud().addScore(600);
  ASSERT_EQ(level.hud().starNum, 1);
  ASSERT_TRUE(game.Click(kBack));
  ASSERT_TRUE(game.Click("Canvas/StopPanel/Card/Restart"));

  std::vector<std::string> starts;
  // The event carries its level as text, under a key equal to its own name.
  for (const auto& e : game.events.Named("LevelStart")) starts.push_back(e.values.at("LevelStart"));
  EXPECT_EQ(starts, (std::vector<std::string>{"5", "5"}));
  EXPECT_EQ(BattleData::Level, 5);
  EXPECT_EQ(BattleData::Difficulty, 4);
  ASSERT_NE(Battle::Instance, nullptr);
  EXPECT_FALSE(LevelInPlay::paused());
  EXPECT_EQ(level.panels("StopPanel"), 0);
  // Exactly one of each: the old panel and board are gone and the new ones are there.
  EXPECT_EQ(level.panels("BattlePanel"), 1);
  EXPECT_EQ(level.panels("BattleRoot"), 1);
  EXPECT_EQ(level.hud().scoreNum, 0);
  EXPECT_EQ(level.hud().starNum, 0);
}

// Leaving runs the pause panel's exit before the battle panel's, so the start panel is up
// before the board and its panel go.
TEST(StopPanelTest, HomeOpensTheStartPanelBeforeTheBattleGoes) {
  GameHarness game;
  LevelInPlay level(game);
  ASSERT_NO_FATAL_FAILURE(level.Start());
  bool startPanelFirst = false;
  // Registered after the level has started and before the pause panel opens. When the exit reaches
  // this handler, the start panel must already be open and the battle panel not yet gone; if it is
  // never called, the flag stays false and the test fails.
  Battle::eevent->Register(EEventName::BT_EXIT, EEvent::Handler([&](const std::any&) {
                             startPanelFirst = level.panels("LoginPanel") == 1 && level.panels("BattlePanel") == 1;
                           }));
  ASSERT_TRUE(game.Click(kBack));
  ASSERT_TRUE(game.Click("Canvas/StopPanel/Card/Home"));

  EXPECT_TRUE(startPanelFirst);
  EXPECT_EQ(Battle::Instance, nullptr);
  EXPECT_EQ(level.panels("LoginPanel"), 1);
  for (const char* gone : {"StopPanel", "BattlePanel", "BattleRoot"}) EXPECT_EQ(level.panels(gone), 0) << gone;
}

TEST(StopPanelTest, TheSwitchesShowTheRecordAndOpeningSavesNothing) {
  // The two settings are opposite in both cases, so switches wired to each other's field would be
  // caught.
  for (const auto& [musicOn, audioOn] : {std::pair{true, false}, std::pair{false, true}}) {
    SCOPED_TRACE(testing::Message() << "music " << musicOn << ", sound " << audioOn);
    GameHarness game;
    LevelInPlay level(game);
    ASSERT_NO_FATAL_FAILURE(level.Start({.musicOn = musicOn, .audioOn = audioOn}));
    const int saves = game.store.saveCount();
    // Compared with its own earlier value below, since the point is that opening the panel does
    // not change the music.
    const bool playing = MusicPlaying();
    ASSERT_TRUE(game.Click(kBack));
    game.Frames(2);

    EXPECT_EQ(Switch(game, kMusic).isOn(), musicOn);
    EXPECT_EQ(Switch(game, kSound).isOn(), audioOn);
    EXPECT_EQ(game.Find("Canvas/StopPanel/Card/Music/Switch/On")->GetComponent<Graphic>()->enabled(), musicOn);
    EXPECT_EQ(game.Find("Canvas/StopPanel/Card/Sound/Switch/On")->GetComponent<Graphic>()->enabled(), audioOn);
    EXPECT_EQ(game.store.saveCount(), saves);
    EXPECT_EQ(MusicPlaying(), playing);
  }
}

TEST(StopPanelTest, SoundSwitchedOffIsSavedAndSilencesThePanelsNextClick) {
  GameHarness game;
  LevelInPlay level(game);
  ASSERT_NO_FATAL_FAILURE(level.Start());
  // Emptied so that the sounds read next come only from the press that opens the panel.
  AudioDevice::instance().journal().Clear();
  ASSERT_TRUE(game.Click(kBack));
  ASSERT_EQ(LevelInPlay::sounds(), std::vector<std::string>{"Audio/buttonClick"});
  // Taken after the panel is open, so only the switch's own save is counted.
  const int saves = game.store.saveCount();

  AudioDevice::instance().journal().Clear();
  ASSERT_NE(game.Find(kSound)->GetComponent<SoundToggle>(), nullptr) << "the switch's own widget listens as well";
  ASSERT_TRUE(game.Click(kSound));
  EXPECT_FALSE(Switch(game, kSound).isOn());
  // One press, one save, although the panel and the switch's own widget both listen to it.
  EXPECT_EQ(game.store.saveCount(), saves + 1);
  EXPECT_FALSE(Saved(game).audioOn);
  // The other setting must come through the save unchanged.
  EXPECT_TRUE(Saved(game).musicOn);
  EXPECT_TRUE(LevelInPlay::sounds().empty()) << "the switch's own click is already silent";

  ASSERT_TRUE(game.Click(kContinue));
  EXPECT_FALSE(LevelInPlay::paused());
  // The journal has not been cleared since the switch was pressed, so this covers that press and
  // the one on continue.
  EXPECT_TRUE(LevelInPlay::sounds().empty());

  // Sound is still off for this press, so the single click found below can only be the switch's
  // own, made after the setting has changed back.
  ASSERT_TRUE(game.Click(kBack));
  ASSERT_TRUE(game.Click(kSound));
  EXPECT_EQ(LevelInPlay::sounds(), std::vector<std::string>{"Audio/buttonClick"}) << "switched on, it clicks";
}

TEST(StopPanelTest, MusicSwitchedOffStopsAtOnceAndIsSaved) {
  GameHarness game;
  LevelInPlay level(game);
  ASSERT_NO_FATAL_FAILURE(level.Start());
  // Without music playing at the start, the check that the switch stops it would prove nothing.
  ASSERT_TRUE(MusicPlaying());
  ASSERT_TRUE(game.Click(kBack));
  const int saves = game.store.saveCount();
  ASSERT_NE(game.Find(kMusic)->GetComponent<MusicToggle>(), nullptr) << "the switch's own widget listens as well";

  ASSERT_TRUE(game.Click(kMusic));
  // Read straight after the press, with no further frames run to let the music stop.
  EXPECT_FALSE(MusicPlaying());
  EXPECT_EQ(game.store.saveCount(), saves + 1);
  EXPECT_FALSE(Saved(game).musicOn);
  EXPECT_TRUE(Saved(game).audioOn);

  ASSERT_TRUE(game.Click(kMusic));
  EXPECT_TRUE(MusicPlaying()) << "switched on again, the music plays";
  EXPECT_TRUE(Saved(game).musicOn);
}

}  // namespace

// The keyboard's Escape or a phone's back key, and a window that loses focus or a phone that
// sends the game to the background, all pause a level in play as the back button does; the back
// key on the pause panel goes back into play.
TEST(StopPanelTest, TheBackKeyAndLeavingTheGamePauseALevelInPlay) {
  struct Way {
    const char* name;
    std::function<void(GameHarness&)> leave;
  };
  const std::vector<Way> ways = {
      {"back key", [](GameHarness& game) { game.PressBack(); }},
      {"focus lost", [](GameHarness& game) { game.SetFocus(false); }},
      {"background", [](GameHarness& game) { game.SetInBackground(true); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    GameHarness game;
    LevelInPlay level(game);
    ASSERT_NO_FATAL_FAILURE(level.Start());
    way.leave(game);
    EXPECT_TRUE(LevelInPlay::paused());
    EXPECT_EQ(level.panels("StopPanel"), 1);

    // Focus or the foreground has not been given back at this point; the key must close the panel
    // and resume play all the same.
    game.PressBack();
    EXPECT_EQ(level.panels("StopPanel"), 0);
    EXPECT_FALSE(LevelInPlay::paused());
  }
}

// Leaving a game that is paused already opens no second pause panel.
TEST(StopPanelTest, LeavingWhilePausedOpensNothingMore) {
  GameHarness game;
  LevelInPlay level(game);
  ASSERT_NO_FATAL_FAILURE(level.Start());
  ASSERT_TRUE(game.Click(kBack));
  // Both signals arrive one after the other on a paused game, so a panel opened for either would
  // raise the count above one.
  game.SetFocus(false);
  game.SetInBackground(true);
  EXPECT_EQ(level.panels("StopPanel"), 1);
}
