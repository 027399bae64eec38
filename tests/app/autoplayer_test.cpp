// The automatic player in the game's own harness: the shipped first scene, headless, a fixed
// step, the player's taps queued on the input service as the window's are.
#include "app/autoplay/autoplayer.h"

#include <gtest/gtest.h>

#include "battle/battle.h"
#include "battle/battle_data.h"
#include "data/user_data.h"
#include "data/user_data_helper.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/time.h"
#include "platform/ui/input_service.h"
#include "support/game_harness.h"

namespace {

Autoplayer& AddPlayer(GameHarness& game, const AutoplayOptions& options, std::uint64_t seed) {
  SceneObject* holder = game.engine.CreateObject("Autoplayer");
  game.engine.KeepAcrossScenes(holder);
  auto* player = holder->AddComponent<Autoplayer>();
  Engine* engine = &game.engine;
  player->Begin(options, seed, [engine](const PointerEvent& e) { engine->service<InputService>().Queue(e); });
  return *player;
}

// Runs until the player has seen `levels` levels end, or `seconds` of game time have gone.
void PlayUntil(GameHarness& game, const Autoplayer& player, int levels, float seconds) {
  const int frames = static_cast<int>(seconds / GameHarness::kStep);
  for (int frame = 0; frame < frames && player.levelsEnded() < levels; ++frame) game.Frames(1);
}

// From the start panel through the first level's guide, which stops the board and takes every
// tap until it has been tapped on twice, to the win.
TEST(AutoplayerTest, PlaysTheFirstLevelThroughItsGuideToTheWin) {
  GameHarness game;
  game.globals.Seed(11);
  game.Start();
  AutoplayOptions options;
  options.skill = 0.8f;
  Autoplayer& player = AddPlayer(game, options, 11);

  bool guideSeen = false;
  for (int frame = 0; frame < 60 * 60 && player.levelsEnded() == 0; ++frame) {
    game.Frames(1);
    guideSeen = guideSeen || game.Find("Canvas/lightingNode");
  }
  EXPECT_TRUE(guideSeen);
  ASSERT_EQ(player.levelsEnded(), 1);
  EXPECT_EQ(player.levelsWon(), 1);
  EXPECT_EQ(UserDataHelper::data()->levelNow, 2);
  EXPECT_EQ(game.Find("Canvas/lightingNode"), nullptr);
  ASSERT_NE(game.Find("Canvas/EndPanel/Card/Win"), nullptr);
  EXPECT_TRUE(game.Find("Canvas/EndPanel/Card/Win")->activeInHierarchy());
  // It goes on by itself: the next level starts.
  PlayUntil(game, player, 2, 5);
  ASSERT_NE(Battle::Instance, nullptr);
  EXPECT_EQ(BattleData::Level, 2);
}

}  // namespace

namespace {

struct Outcome {
  int difficulty;
  bool won;
  bool operator==(const Outcome&) const = default;
};

struct Contact {
  int frame;
  PointerEvent::Kind kind;
  Vec2 at;
  bool operator==(const Contact&) const = default;
};

struct Session {
  std::vector<Outcome> outcomes;
  std::vector<Contact> contacts;
};

// Plays from a stored record, advertisements declined, the game's and the player's dice seeded
// by `seed`, until `levels` levels have ended or `seconds` of game time have gone: what became
// of each level, and every contact of the player's finger.
Session PlayStoredRecord(std::uint64_t seed, float skill, int difficulty, int levels, float seconds) {
  GameHarness game;
  game.globals.Seed(seed);
  UserData record;
  record.gold = 100;
  record.daysSign = 1;
  record.daysNewTime = 61;  // the harness's day
  record.levelNow = difficulty;
  record.levelDifficulty = difficulty;
  game.store.SetString(UserData::KEY, record.ToJson());
  game.Start();
  AutoplayOptions options;
  options.skill = skill;
  options.acceptAds = false;
  Session session;
  SceneObject* holder = game.engine.CreateObject("Autoplayer");
  auto* player = holder->AddComponent<Autoplayer>();
  Engine* engine = &game.engine;
  player->Begin(options, seed, [engine, &session](const PointerEvent& e) {
    session.contacts.push_back({Time::frameCount, e.kind, e.position});
    engine->service<InputService>().Queue(e);
  });
  const int frames = static_cast<int>(seconds / GameHarness::kStep);
  for (int frame = 0; frame < frames && player->levelsEnded() < levels; ++frame) {
    int ended = player->levelsEnded();
    game.Frames(1);
    if (player->levelsEnded() > ended)
      session.outcomes.push_back({player->report().entry().difficulty, player->report().entry().won});
  }
  return session;
}

// A beginner near the difficulty it can just manage wins a level, goes up two records and loses
// there; and the same seeds play the same game again, tap for tap.
TEST(AutoplayerTest, ALowSkillLosesSometimesAndASeedPlaysTheSameGameAgain) {
  Session whole = PlayStoredRecord(4, 0.2f, 17, 2, 600);
  EXPECT_EQ(whole.outcomes, (std::vector<Outcome>{{17, true}, {19, false}}));

  Session again = PlayStoredRecord(4, 0.2f, 17, 2, 30);
  ASSERT_GT(again.contacts.size(), 20u);
  EXPECT_TRUE(std::equal(again.contacts.begin(), again.contacts.end(), whole.contacts.begin()));
}

}  // namespace
