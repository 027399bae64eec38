// The moments of a battle that a player expects to hear, each heard once when it happens, and
// none of them while the sound switch is off.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/battle.h"
#include "battle/battle_data.h"
#include "battle/effect_controller.h"
#include "battle/map_controller.h"
#include "battle/target_controller.h"
#include "battle/tile_container.h"
#include "battle/tile_controller.h"
#include "data/data_cfg.h"
#include "data/user_data.h"
#include "platform/audio/audio_device.h"
#include "support/game_harness.h"

namespace {

const char* const kStart = "Canvas/LoginPanel/Card/Start";

// Level 15 (no guide), the music off so that only effects are heard, the sound switch as given.
std::string Record(bool soundOn) {
  return std::string(R"({"gold":50,"musicOn":false,"audioOn":)") + (soundOn ? "true" : "false") +
         R"(,"daysSign":2,"daysNewTime":61,"levelNow":15,"levelDifficulty":14})";
}

// Chooses three tiles of the top row as one set of `number`, as taps do.
void ClearSet(int number, int first = 0) {
  for (int n = first; n < first + 3; ++n) {
    TileController* tile = Battle::mapController->tileContainers.at(n)->tile;
    ASSERT_NE(tile, nullptr) << "no tile in cell " << n;
    tile->tileNumber = number;
    tile->click("img");
  }
}

// A set of an ordinary picture that counts for no target.
int NoTargetPicture() {
  for (int number = 1;; ++number)
    if (!TargetController::targets->contains(number) && !BattleData::IsSpecial(number)) return number;
}

int Heard(const std::string& clip) {
  int heard = 0;
  for (const AudioJournal::Entry& e : AudioDevice::instance().journal().entries())
    heard += e.event == AudioJournal::Event::Started && e.clip == "Audio/" + clip;
  return heard;
}

struct Moment {
  const char* clip;
  int times;  // when the sound switch is on
  std::function<void(GameHarness&)> happen;
};

const Moment kMoments[] = {
    // Each of the set's three stars lands with its own tick.
    {"starLand", 3,
     [](GameHarness& game) {
       ClearSet(NoTargetPicture());
       game.Seconds(1.5f);
     }},
    {"targetDone", 1,
     [](GameHarness& game) {
       auto& [number, target] = *TargetController::targets->begin();
       target.count = 3;
       ClearSet(number);
       game.Seconds(1.5f);
     }},
    {"blast", 1,
     [](GameHarness& game) {
       ClearSet(BattleData::SpecialNumber(BattleData::SepcialType::AreaExplode));
       game.Seconds(DataCfg::instance.const_tile.TagAnimTime + 0.5f);
     }},
    // Seconds of the board above the warning line: one call as the warning starts, not one a
    // frame nor one a pulse.
    {"warning", 1,
     [](GameHarness& game) {
       MapController& board = *Battle::mapController;
       const float top = board.GetFirstCellPosition().y;
       board.WarningHight = top - 100;
       board.FailHight = top + 1000;
       game.Seconds(3);
     }},
    {"win", 1,
     [](GameHarness& game) {
       Battle::Instance->levelEnd(true);
       game.Seconds(1);
     }},
    {"lose", 1,
     [](GameHarness& game) {
       Battle::Instance->levelEnd(false);
       game.Seconds(1);
     }},
};

TEST(SoundMomentsTest, EachMomentSoundsOnceAndNothingWhileTheSoundIsOff) {
  for (const Moment& m : kMoments) {
    for (bool soundOn : {true, false}) {
      SCOPED_TRACE(testing::Message() << m.clip << (soundOn ? " sound on" : " sound off"));
      GameHarness game;
      game.store.SetString(UserData::KEY, Record(soundOn));
      game.Start();
      ASSERT_TRUE(game.Click(kStart));
      ASSERT_NE(Battle::Instance, nullptr);
      game.Frames(10);
      AudioDevice::instance().journal().Clear();
      m.happen(game);
      EXPECT_EQ(Heard(m.clip), soundOn ? m.times : 0);
      if (!soundOn) {
        EXPECT_EQ(AudioDevice::instance().journal().size(), 0u) << "no sound at all";
      }
    }
  }
}

}  // namespace
