/*
 * Runs the player record through its life: loading at start, mending or setting aside what was
 * stored, counting days, changing gold and items, and stepping the difficulty at a level's end.
 * Text is put into an in-memory store, Load reads it through UserDataManager, and changes go
 * through UserDataHelper, which saves and notifies listeners; the tests then compare the record,
 * the stored text, the number of saves and the log. Manager, timer, tables and frame time are
 * global, so the fixture resets them around each test.
 */
#include "data/user_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/g_timer.h"
#include "data/data_cfg.h"
#include "data/db_login.h"
#include "data/user_data_helper.h"
#include "data/user_data_manager.h"
#include "platform/scene/time.h"
#include "platform/system/memory_preference_store.h"
#include "platform/testing/capture_log_sink.h"
#include "platform/testing/fixed_clock.h"
#include "support/engine_globals_guard.h"

namespace {

// What a first launch on 14 February (day 45) leaves in the store.
const std::string kFirstRunJson =
    R"({"gold":100,"itemClear":1,"itemTimeSlow":1,"musicOn":true,"audioOn":true,"daysSign":1,"daysNewTime":45,"levelNow":1,"levelDifficulty":1})";

using Heard = std::vector<std::pair<FiledUserData, int>>;

class PlayerRecordTest : public testing::Test {
 protected:
  void SetUp() override {
    globals.SetPreferenceStore(store);
    globals.SetClock(clock);
    globals.CaptureLog(log);
    UserDataManager& manager = UserDataManager::instance;
    // Null means not loaded, the state in which changes are refused; a record left by an earlier
    // test would hide that.
    manager.data.reset();
    manager.isNewDay = false;
    // Listeners hold the fixture they were added from, so those of an earlier test must go before
    // anything is notified.
    manager.OnValueChanged.Clear();
    GTimer::instance.clear();
  }
  void TearDown() override {
    GTimer::instance.clear();
    DataCfg::instance = DataCfg();
    Time::deltaTime = 0;
  }

  // Each call reads the store again, even with a record in memory, and the loops over cases depend
  // on that.
  void Load() { UserDataManager::instance.Get({}); }
  std::string stored(std::string_view key) const { return store.GetString(key); }
  std::vector<std::string> errorLines() const {
    std::vector<std::string> lines;
    for (const auto& line : log->lines)
      if (line.level == LogLevel::Error) lines.push_back(line.text);
    return lines;
  }
  // A record already under way, stored as an earlier run left it.
  UserData Played() const {
    // daysNewTime 45 is the day the clock shows, so loading this record counts no new day unless a
    // test moves one of them.
    UserData r;
    r.gold = 250;
    r.itemClear = 3;
    r.itemTimeSlow = 0;
    r.musicOn = false;
    r.audioOn = true;
    r.daysSign = 5;
    r.daysNewTime = 45;
    r.levelNow = 14;
    r.levelDifficulty = 17;
    return r;
  }
  void Listen() {
    // Adds one more listener on each call, so calling it inside a loop would record every change
    // several times.
    UserDataManager::instance.OnValueChanged.Add(
        [this](FiledUserData field, std::int32_t value) { heard.emplace_back(field, value); });
  }

  MemoryPreferenceStore store;
  FixedClock clock{{2026, 2, 14, 10, 0, 0}};
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  EngineGlobalsGuard globals;
  Heard heard;
};

}  // namespace

TEST_F(PlayerRecordTest, FirstRunStoresTheNewRecordExactly) {
  Load();
  EXPECT_EQ(stored(UserData::KEY), kFirstRunJson);
  EXPECT_EQ(stored(UserDataManager::FIRST_LOGIN_TIME_KEY), "2026-02-14 10:00:00");
  EXPECT_TRUE(UserDataManager::instance.isNewDay);
  EXPECT_EQ(store.saveCount(), 1);  // written through to disk at once
  EXPECT_TRUE(log->Contains("user jsonStr:"));
}

TEST_F(PlayerRecordTest, StoredRecordLoadsAsItWasAndASecondStartThatDayWritesNothing) {
  // substr(1) drops the opening brace so that an unknown field can be put in front. The loader
  // passes over it without mending or saving anything.
  store.SetString(UserData::KEY, R"({"extra":7,)" + Played().ToJson().substr(1));
  store.SetString(UserDataManager::FIRST_LOGIN_TIME_KEY, "2025-06-01 08:00:00");
  Load();
  EXPECT_EQ(*UserDataHelper::data(), Played());
  EXPECT_FALSE(UserDataManager::instance.isNewDay);
  EXPECT_EQ(store.saveCount(), 0);
  EXPECT_EQ(stored(UserDataManager::FIRST_LOGIN_TIME_KEY), "2025-06-01 08:00:00");
}

TEST_F(PlayerRecordTest, ASwitchTheStoredRecordLacksLoadsAsOff) {
  std::string noSound = Played().ToJson();
  // 15 is the length of "audioOn":true, with its comma, so the rest stays valid JSON. Had the
  // spelling changed, find would return npos and replace would throw.
  noSound.replace(noSound.find(R"("audioOn":true,)"), 15, "");
  store.SetString(UserData::KEY, noSound);
  store.SetString(UserDataManager::FIRST_LOGIN_TIME_KEY, "2025-06-01 08:00:00");
  Load();
  UserData expected = Played();
  // A missing switch counts as off, not as the true a new player gets, and it is not reported as
  // mended.
  expected.audioOn = false;
  EXPECT_EQ(*UserDataHelper::data(), expected);
  EXPECT_EQ(errorLines(), std::vector<std::string>{});
  EXPECT_EQ(stored(UserDataManager::UNREADABLE_KEY), "");
  EXPECT_EQ(stored(UserDataManager::MENDED_KEY), "");
}

TEST_F(PlayerRecordTest, StoredFieldsTheGameCannotPlayAreMendedOneByOneAndTheTextKeptAside) {
  // The mender is given the known level ids: with 1 to 40 present, 9999 is brought down to 40.
  for (int id = 1; id <= 40; ++id) DataCfg::instance.cfbt_levelDifficultyDic[id].id = id;
  struct Case {
    const char* field;
    const char* stored;  // JSON; null removes the field
    std::int64_t mended;
    const char* line;
  };
  // A number outside its range goes to the nearest bound, so -50 gold becomes 0 but level -4
  // becomes 1. A fraction is rounded, 2.6 to 3, and 100.0 is rewritten as an integer although its
  // value is the same. Text in place of a number falls back to the new player's value, as gold
  // "ten" does to 100.
  const Case cases[] = {
      {"gold", "100.0", 100, "gold 100.0 to 100"},
      {"gold", "-50", 0, "gold -50 to 0"},
      {"gold", R"("ten")", 100, R"(gold "ten" to 100)"},
      {"gold", "3000000000", 999999999, "gold 3000000000 to 999999999"},
      {"itemClear", "-1", 0, "itemClear -1 to 0"},
      {"itemTimeSlow", "2.6", 3, "itemTimeSlow 2.6 to 3"},
      {"musicOn", "0", 1, "musicOn 0 to true"},
      {"daysSign", "0", 1, "daysSign 0 to 1"},
      {"itemClear", "true", 1, "itemClear true to 1"},
      {"levelNow", "-4", 1, "levelNow -4 to 1"},
      {"levelNow", "null", 1, "levelNow missing to 1"},
      {"levelDifficulty", "0", 1, "levelDifficulty 0 to 1"},
      {"levelDifficulty", "9999", 40, "levelDifficulty 9999 (no such level) to 40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.field << " " << c.stored);
    // Texts kept by the previous case would push this one to a numbered key.
    store.DeleteAll();
    log->lines.clear();
    nlohmann::json record = nlohmann::json::parse(Played().ToJson());
    record.merge_patch({{c.field, nlohmann::json::parse(c.stored)}});
    // dump() sorts the keys, unlike ToJson, so the text kept aside and the mended record differ in
    // order as well as value.
    store.SetString(UserData::KEY, record.dump());
    Load();

    record[c.field] = c.mended;
    if (std::string_view(c.field) == "musicOn") record[c.field] = true;
    const UserData expected = UserData::FromJson(record.dump());
    EXPECT_EQ(*UserDataHelper::data(), expected);
    EXPECT_EQ(stored(UserData::KEY), expected.ToJson());
    nlohmann::json original = nlohmann::json::parse(Played().ToJson());
    original.merge_patch({{c.field, nlohmann::json::parse(c.stored)}});
    EXPECT_EQ(stored(UserDataManager::MENDED_KEY), original.dump());
    EXPECT_EQ(errorLines(), std::vector<std::string>{"[10:00:00] :USER_DATA: mended " + std::string(c.line) +
                                                     "; the stored text kept under USER_DATA_MENDED"});
  }
}

TEST_F(PlayerRecordTest, AnEmptyStoredRecordIsMendedIntoAPlayableOne) {
  store.SetString(UserDataManager::MENDED_KEY, "older");
  store.SetString(UserData::KEY, "{}");
  Load();
  EXPECT_EQ(UserDataHelper::data()->levelDifficulty, 1);
  EXPECT_EQ(UserDataHelper::data()->levelNow, 1);
  EXPECT_EQ(stored("USER_DATA_MENDED_2"), "{}");
  // Only the three fields whose lowest value is 1 appear; the others missing from {} add nothing
  // to the line.
  EXPECT_EQ(errorLines(), std::vector<std::string>{"[10:00:00] :USER_DATA: mended daysSign missing to 1, levelNow "
                                                   "missing to 1, levelDifficulty missing to 1; the stored text kept "
                                                   "under USER_DATA_MENDED_2"});
}

TEST_F(PlayerRecordTest, DaysAreCountedByTheLocalDayOfTheYearTwoSecondsAhead) {
  constexpr std::int32_t kMostDays = std::numeric_limits<std::int32_t>::max();
  struct Case {
    const char* what;
    std::int64_t lastDay;
    DateTime now;
    std::int64_t day;  // counted afterwards
    bool newDay;
    std::int32_t daysSign = 5;
    std::int32_t daysSignAfter = 0;  // 0: one more on a new day
  };
  // Two seconds are added before the day is taken: 23:59:57 becomes 23:59:59, still day 45, while
  // 23:59:58 becomes midnight and day 46. The check is for a different day, not a later one, so a
  // clock set back from 46 to 45 counts as new, and the same day number a year later does not. At
  // the largest 32-bit count daysSign stays where it is and doesn't overflow.
  const Case cases[] = {
      {"the same day", 45, {2026, 2, 14, 23, 59, 57}, 45, false},
      {"two seconds before midnight", 45, {2026, 2, 14, 23, 59, 58}, 46, true},
      {"just after midnight", 45, {2026, 2, 15, 0, 0, 1}, 46, true},
      {"a year later on the same day number", 45, {2027, 2, 14, 12, 0, 0}, 45, false},
      {"the last second of the year", 365, {2026, 12, 31, 23, 59, 59}, 1, true},
      {"new year's morning", 365, {2027, 1, 1, 8, 0, 0}, 1, true},
      {"the 366th day of a leap year", 365, {2024, 12, 31, 12, 0, 0}, 366, true},
      {"a clock set back a day", 46, {2026, 2, 14, 12, 0, 0}, 45, true},
      {"a new day at the most days a record holds", 45, {2026, 2, 15, 12, 0, 0}, 46, true, kMostDays, kMostDays},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store.DeleteAll();
    UserData before = Played();
    before.daysNewTime = c.lastDay;
    before.daysSign = c.daysSign;
    store.SetString(UserData::KEY, before.ToJson());
    clock.SetLocalTime(c.now);
    const int saves = store.saveCount();
    Load();
    const UserData& after = *UserDataHelper::data();
    EXPECT_EQ(after.daysNewTime, c.day);
    EXPECT_EQ(after.daysSign, c.daysSignAfter ? c.daysSignAfter : c.daysSign + (c.newDay ? 1 : 0));
    EXPECT_EQ(UserDataManager::instance.isNewDay, c.newDay);
    EXPECT_EQ(store.saveCount() - saves, c.newDay ? 1 : 0);
    EXPECT_EQ(stored(UserData::KEY), after.ToJson());
  }
}

TEST_F(PlayerRecordTest, UnreadableStoredRecordIsKeptAsideAndThePlayerStartsAfresh) {
  struct Case {
    std::string text;
    std::string problem;
  };
  // Well-formed but deeply nested text is refused just like broken text, and so is valid JSON that
  // is not an object. In {"gold": 1e400} the number starts at column 10.
  const Case cases[] = {
      {"garbage", "not valid JSON at line 1, column 1: syntax error while parsing value - invalid literal"},
      {R"({"gold": 1e400})", "not valid JSON at line 1, column 10: number out of range"},
      {std::string(100000, '[') + std::string(100000, ']'), "nesting deeper than 128"},
      {R"({"gold": 1, "levelNow": )" + std::string(100000, '['), "nesting deeper than 128"},
      {"null", "expected an object, got null"},
      {"[1,2]", "expected an object, got [1,2]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    store.DeleteAll();
    log->lines.clear();
    store.SetString(UserData::KEY, c.text);
    Load();
    EXPECT_EQ(stored(UserDataManager::UNREADABLE_KEY), c.text);
    EXPECT_EQ(errorLines(), std::vector<std::string>{"[10:00:00] :USER_DATA: " + c.problem +
                                                     "; kept under USER_DATA_UNREADABLE, starting from a new record"});
    EXPECT_EQ(stored(UserData::KEY), kFirstRunJson);
    EXPECT_EQ(UserDataHelper::data()->ToJson(), kFirstRunJson);
  }
}

TEST_F(PlayerRecordTest, EarlierKeptTextsAndTheFirstLoginStampSurviveAnotherUnreadableRecord) {
  store.SetString(UserDataManager::UNREADABLE_KEY, "old");
  store.SetString("USER_DATA_UNREADABLE_2", "older");
  store.SetString(UserDataManager::FIRST_LOGIN_TIME_KEY, "2025-06-01 08:00:00");
  store.SetString(UserData::KEY, "{broken");
  Load();
  EXPECT_EQ(stored(UserDataManager::UNREADABLE_KEY), "old");
  EXPECT_EQ(stored("USER_DATA_UNREADABLE_2"), "older");
  // The first free number is used: the plain key and _2 are taken, so the text goes to _3 and no
  // earlier one is lost.
  EXPECT_EQ(stored("USER_DATA_UNREADABLE_3"), "{broken");
  EXPECT_EQ(stored(UserDataManager::FIRST_LOGIN_TIME_KEY), "2025-06-01 08:00:00");
  EXPECT_TRUE(log->Contains("kept under USER_DATA_UNREADABLE_3"));
}

TEST_F(PlayerRecordTest, GoldChangesRefuseOnlyASpendBeyondWhatIsOwned) {
  struct Case {
    int gold, change;
    bool accepted;
    int after;
  };
  // A change is refused when it is negative and would take the total below zero: 20 - 30 is
  // refused, 30 - 30 leaves 0. A gain is not tested against the total, so -10 + 50 gives 40, and a
  // change of 0 is accepted, saved and reported like any other.
  const Case cases[] = {
      {20, -30, false, 20}, {30, -30, true, 0},  {0, -1, false, 0},
      {20, 0, true, 20},    {-10, 50, true, 40},  // a gain is taken even below zero
  };
  Listen();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gold << " " << c.change);
    UserDataManager::instance.data = Played();
    UserDataHelper::data()->gold = c.gold;
    store.DeleteAll();
    heard.clear();
    const int saves = store.saveCount();
    // A delay of 0 notifies before the call returns; no timer update is needed for heard to be
    // filled.
    EXPECT_EQ(UserDataHelper::ChangeGold(c.change, 0), c.accepted);
    EXPECT_EQ(UserDataHelper::data()->gold, c.after);
    if (c.accepted) {
      EXPECT_EQ(heard, (Heard{{FiledUserData::gold, c.after}}));
      EXPECT_EQ(store.saveCount() - saves, 1);
      EXPECT_EQ(UserData::FromJson(stored(UserData::KEY)).gold, c.after);
    } else {
      EXPECT_TRUE(heard.empty());
      EXPECT_EQ(store.saveCount(), saves);
      EXPECT_FALSE(store.HasKey(UserData::KEY));
    }
  }
}

TEST_F(PlayerRecordTest, EachItemChangeTouchesAndReportsItsOwnCounter) {
  UserDataManager& manager = UserDataManager::instance;
  manager.data = Played();
  Heard first;
  manager.OnValueChanged.Add([&first](FiledUserData f, std::int32_t v) { first.emplace_back(f, v); });
  Listen();
  EXPECT_TRUE(UserDataHelper::ChangeItemClear(2, 0));
  // The counter stands at 0, so this spend is refused and leaves no entry in either list.
  EXPECT_FALSE(UserDataHelper::ChangeItemTimeSlow(-1, 0));
  EXPECT_TRUE(UserDataHelper::ChangeItemTimeSlow(1, 0));
  const Heard expected{{FiledUserData::itemClear, 5}, {FiledUserData::itemTimeSlow, 1}};
  EXPECT_EQ(first, expected);
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(manager.GetValueByField(FiledUserData::gold), 250);
  EXPECT_EQ(manager.GetValueByField(FiledUserData::itemClear), 5);
  EXPECT_EQ(manager.GetValueByField(FiledUserData::itemTimeSlow), 1);
  EXPECT_EQ(manager.GetValueByField(static_cast<FiledUserData>(7)), 0);
}

TEST_F(PlayerRecordTest, DelayedNotificationReportsTheValueOfItsOwnChange) {
  UserDataManager::instance.data = Played();
  Listen();
  // Each Update adds 0.5 s, so a delay of 1.5 s runs out on the third. The first change, to 300,
  // is heard then although gold is already 310; the second was made one update later and is heard
  // on the fourth.
  Time::deltaTime = 0.5f;
  ASSERT_TRUE(UserDataHelper::ChangeGold(50, 1.5f));
  EXPECT_EQ(UserData::FromJson(stored(UserData::KEY)).gold, 300);  // saved at once
  GTimer::instance.Update();
  ASSERT_TRUE(UserDataHelper::ChangeGold(10, 1.5f));
  GTimer::instance.Update();
  EXPECT_TRUE(heard.empty());
  GTimer::instance.Update();
  EXPECT_EQ(heard, (Heard{{FiledUserData::gold, 300}}));
  GTimer::instance.Update();
  EXPECT_EQ(heard, (Heard{{FiledUserData::gold, 300}, {FiledUserData::gold, 310}}));
}

TEST_F(PlayerRecordTest, LevelEndMovesTheLevelAndStepsTheDifficultyByTheRecordsGroup) {
  DataCfg& cfg = DataCfg::instance;
  cfg.MinDifficultyId = 11;
  cfg.MaxDifficultyId = 40;
  cfg.const_config.DifficultyAddPer = 2;
  cfg.const_config.DifficultySubtractPer = 1;
  struct Case {
    int group;
    bool won;
    int before, after;
  };
  // Group 0 climbs by 1 on a win and stays on a loss. Groups 1 and 2 go up by 2 and down by 1 and
  // are held in the range: 39 + 2 = 41 becomes 40, and 11 - 1 = 10 becomes 11.
  const Case cases[] = {
      {0, true, 5, 6},    {0, false, 5, 5},   {1, true, 20, 22},  {1, true, 39, 40}, {1, true, 40, 40},
      {1, false, 20, 19}, {1, false, 12, 11}, {1, false, 11, 11}, {2, true, 20, 22}, {2, false, 11, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "group " << c.group << (c.won ? " won at " : " lost at ") << c.before);
    UserDataManager::instance.data = Played();
    UserDataHelper::data()->levelDifficulty = c.before;
    cfbt_levelDifficulty played;
    played.id = c.before;
    played.group = c.group;
    const int saves = store.saveCount();
    UserDataHelper::LevelEnd(c.won, played);
    const UserData saved = UserData::FromJson(stored(UserData::KEY));
    EXPECT_EQ(store.saveCount() - saves, 1);
    EXPECT_EQ(saved.levelDifficulty, c.after);
    EXPECT_EQ(saved.levelNow, Played().levelNow + (c.won ? 1 : 0));
    EXPECT_EQ(*UserDataHelper::data(), saved);
  }
}

TEST_F(PlayerRecordTest, NothingIsSavedOrChangedBeforeTheRecordIsLoaded) {
  // SetUp left no record, so Save does nothing and even a gain is refused; writing here could put
  // a blank record over a stored one.
  UserDataHelper::Save();
  EXPECT_FALSE(UserDataHelper::ChangeGold(10, 0));
  EXPECT_TRUE(store.values().empty());
  EXPECT_EQ(store.saveCount(), 0);
}

TEST_F(PlayerRecordTest, LoadingAtStartUpCallsBackOnceTheRecordIsIn) {
  bool recordInAtCallback = false;
  int calls = 0;
  DBLogin::loadData([&] {
    recordInAtCallback = UserDataHelper::data() != nullptr;
    ++calls;
  });
  // The callback runs before loadData returns, so the locals it captures are still alive and can
  // be checked right after.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(recordInAtCallback);
  EXPECT_EQ(UserDataHelper::data()->gold, UserData::GOLD_DEFAULT);
}
