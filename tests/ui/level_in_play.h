#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "battle/battle.h"
#include "core/ggui.h"
#include "data/user_data.h"
#include "data/user_data_helper.h"
#include "platform/audio/audio_device.h"
#include "platform/scene/scene_object.h"
#include "support/game_harness.h"
#include "ui/battle_panel.h"

// A level played from the start panel with a stored record of the test's own. Level 3 at
// difficulty 2 (a maximum score of 1000) by default: past the first level's guide, so nothing
// but the panels under test lies over the board.
struct StoredRecord {
  int gold = 100;
  bool musicOn = true;
  bool audioOn = true;
  int level = 3;
  int difficulty = 2;
};

class LevelInPlay {
 public:
  explicit LevelInPlay(GameHarness& game) : game_(game) {}

  // Stores the record, starts the game, taps Play and waits out the board's rapid opening.
  // `beforeStart` runs once the record is stored, for scripting what start-up meets.
  template <class F>
  void Start(const StoredRecord& r, F beforeStart) {
    UserData data;
    data.gold = r.gold;
    data.musicOn = r.musicOn;
    data.audioOn = r.audioOn;
    data.daysSign = 1;
    data.daysNewTime = 61;  // the harness's day: no new day to count
    data.levelNow = r.level;
    data.levelDifficulty = r.difficulty;
    game_.store.SetString(UserData::KEY, data.ToJson());
    beforeStart();
    game_.Start();
    ASSERT_TRUE(game_.Click("Canvas/LoginPanel/Card/Start"));
    ASSERT_NE(Battle::Instance, nullptr);
    game_.Seconds(2);
  }
  void Start(const StoredRecord& r = {}) {
    Start(r, [] {});
  }

  BattlePanel& hud() const { return *game_.Find("Canvas/BattlePanel")->GetComponent<BattlePanel>(); }
  static bool paused() { return Battle::Instance && Battle::Instance->isPause; }
  static int gold() { return UserDataHelper::data()->gold; }
  // Panels of that name on the canvas that are not on their way out.
  int panels(const std::string& name) const {
    int n = 0;
    for (const auto& child : GGUI::canvas->children()) n += !child->isDestroyed() && child->name == name;
    return n;
  }
  std::vector<std::string> eventNames() const {
    std::vector<std::string> names;
    for (const auto& event : game_.events.events) names.push_back(event.name);
    return names;
  }
  // The one-shot sounds started since the journal was last cleared.
  static std::vector<std::string> sounds() {
    std::vector<std::string> clips;
    for (const AudioJournal::Entry& e : AudioDevice::instance().journal().entries())
      if (e.event == AudioJournal::Event::Started && e.kind == AudioJournal::Kind::OneShot) clips.push_back(e.clip);
    return clips;
  }

 private:
  GameHarness& game_;
};
