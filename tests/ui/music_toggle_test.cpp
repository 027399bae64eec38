#include "ui/music_toggle.h"

#include <gtest/gtest.h>

#include <string>

#include "audio/audio_manager.h"
#include "data/user_data.h"
#include "data/user_data_helper.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/toggle.h"
#include "support/game_harness.h"
#include "ui/level_in_play.h"
#include "ui/sound_toggle.h"
#include "ui/widget_template.h"

namespace {

// A switch of each kind in the middle of the screen, over the board.
const char* const kSwitches = R"({
  "name": "Switches",
  "children": [
    { "name": "Music", "rect": { "sizeDelta": [140, 72], "anchoredPosition": [-120, 0] },
      "components": [ { "type": "Image" }, { "type": "MusicToggle" }, { "type": "Toggle" } ] },
    { "name": "Sound", "rect": { "sizeDelta": [140, 72], "anchoredPosition": [120, 0] },
      "components": [ { "type": "Image" }, { "type": "SoundToggle" }, { "type": "Toggle" } ] }
  ]
})";

bool MusicPlaying() { return AudioManager::instance->loopAS.at(0)->isPlaying(); }
UserData Saved(const GameHarness& game) { return UserData::FromJson(game.store.GetString(UserData::KEY)); }

struct Case {
  const char* path;
  bool StoredRecord::*stored;
  bool UserData::*field;
};
const Case kCases[] = {{"Canvas/Switches/Music", &StoredRecord::musicOn, &UserData::musicOn},
                       {"Canvas/Switches/Sound", &StoredRecord::audioOn, &UserData::audioOn}};

// Starting shows the record and changes nothing; a switch is the record's in memory, reaches the
// store with the next save of the record, and leaves the music as it was.
TEST(MusicToggleTest, ASwitchChangesTheRecordInMemoryUntilTheNextSave) {
  for (const Case& c : kCases) {
    for (bool on : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.path << " starting " << on);
      GameHarness game;
      LevelInPlay level(game);
      StoredRecord record{.gold = 100};
      record.*c.stored = on;
      ASSERT_NO_FATAL_FAILURE(level.Start(record));
      const bool playing = MusicPlaying();
      const int saves = game.store.saveCount();
      SpawnWidgets(game, kSwitches);
      EXPECT_EQ(game.Find(c.path)->GetComponent<Toggle>()->isOn(), on);
      EXPECT_EQ(game.store.saveCount(), saves);

      ASSERT_TRUE(game.Click(c.path));
      EXPECT_EQ(UserDataHelper::data()->*c.field, !on);
      EXPECT_EQ(Saved(game).*c.field, on) << "saved by the switch";
      EXPECT_EQ(game.store.saveCount(), saves);
      EXPECT_EQ(MusicPlaying(), playing);

      ASSERT_TRUE(game.Click("Canvas/BattlePanel/Items/Frost"));  // bought with gold, which saves
      EXPECT_EQ(Saved(game).*c.field, !on);
      EXPECT_EQ(MusicPlaying(), playing);
    }
  }
}

}  // namespace
