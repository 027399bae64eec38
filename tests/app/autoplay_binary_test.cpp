// The automatic player through the game's program, headless, as tools/balance_report runs it:
// a data directory of its own, the shipped tables, the local ad network's full-screen
// advertisements, the event log and the record on disk.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "data/cf_const.h"
#include "data/data_cfg.h"
#include "data/user_data.h"
#include "support/engine_globals_guard.h"
#include "support/scratch_directory.h"

namespace {

using Json = nlohmann::json;

struct RunResult {
  int exitCode = -1;  // -1 when the program did not exit by itself
  std::string errors;
};

RunResult RunGame(const std::string& flags, const ScratchDirectory& scratch) {
  std::string command =
      std::string(TILERISE_BINARY) + " --headless " + flags + " >/dev/null 2>" + scratch.path() + "/stderr.txt";
  int status = std::system(command.c_str());
  RunResult result;
  result.errors = scratch.Read("stderr.txt");
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  else result.errors += " (status " + std::to_string(status) + ")";
  return result;
}

std::vector<Json> Lines(const std::string& file) {
  std::vector<Json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(Json::parse(line));
  return lines;
}

UserData StoredRecord(const ScratchDirectory& scratch) {
  Json prefs = Json::parse(scratch.Read("data/prefs.json"));
  return UserData::FromJson(prefs.at(UserData::KEY).get<std::string>());
}

void StoreRecord(const ScratchDirectory& scratch, const UserData& record) {
  std::filesystem::create_directories(scratch.path() + "/data");
  scratch.Write("data/prefs.json", Json{{UserData::KEY, record.ToJson()}}.dump());
}

// The shipped tables, as the game reads them.
const DataCfg& Tables() {
  static const DataCfg tables = [] {
    EngineGlobalsGuard globals;
    globals.SetAssetRoot(TILERISE_SOURCE_ASSETS);
    globals.SetLogEnabled(false);
    DataCfg cfg;
    cfg.init();
    return cfg;
  }();
  return tables;
}

// The game's difficulty rule, applied to the record's difficulty after a level of `played`.
int NextDifficulty(int record, int played, bool won) {
  return Tables().NextDifficulty(record, Tables().cfbt_levelDifficultyDic.at(played).group, won);
}

int Reward(int stars) {
  const cf_const& c = Tables().const_config;
  const int gold[] = {0, c.RewardOneStar, c.RewardTwoStar, c.RewardThreeStar};
  return gold[stars];
}

// What the record holds after a run follows from what the player's report and the event log
// say happened, level by level: the level goes up with each win, the difficulty by the game's
// rule from the record each level was played at (a revived level goes on in the same battle),
// and the gold by each win's reward, doubled when its advertisement paid out, less the items
// bought (an item an advertisement paid for costs nothing).
void ExpectRecordFollowsFromTheRun(const ScratchDirectory& scratch, const UserData& start,
                                   const std::vector<Json>& levels) {
  int level = start.levelNow, difficulty = start.levelDifficulty, wins = 0, losses = 0;
  bool continued = false;
  std::vector<int> winStars;
  for (const Json& l : levels) {
    SCOPED_TRACE(l.dump());
    EXPECT_EQ(l.at("level"), level);
    if (!continued) {
      EXPECT_EQ(l.at("difficulty"), difficulty);
    }
    const bool won = l.at("won").get<bool>();
    (won ? wins : losses)++;
    if (won) winStars.push_back(l.at("stars").get<int>());
    difficulty = NextDifficulty(difficulty, l.at("difficulty").get<int>(), won);
    level += won;
    continued = l.at("revives").get<int>() > 0;
  }
  const UserData record = StoredRecord(scratch);
  EXPECT_EQ(record.levelNow, level);
  EXPECT_EQ(record.levelDifficulty, difficulty);

  std::vector<std::string> events;
  for (const Json& e : Lines(scratch.path() + "/data/events.jsonl")) events.push_back(e.at("name"));
  const cf_const& prices = Tables().const_config;
  int gold = start.gold, completes = 0, fails = 0;
  bool freeItem = false;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const std::string& e = events[i];
    if (e == "LevelGame_Complete") {
      ASSERT_LT(completes, static_cast<int>(winStars.size())) << "more wins told than the player saw";
      int reward = Reward(winStars[completes++]);
      for (std::size_t j = i + 1; j < events.size() && events[j] != "LevelStart"; ++j)
        if (events[j] == "Ad_Reward_AdLevelCoin") reward *= 2;
      gold += reward;
    }
    if (e == "LevelGame_Fail") ++fails;
    if (e == "Ad_Reward_AdClean" || e == "Ad_Reward_AdFrost") freeItem = true;
    if (e == "LevelClean_Use" || e == "LevelFrost_Use") {
      if (!freeItem) gold -= e == "LevelClean_Use" ? prices.CleanItemPrice : prices.IceItemPrice;
      freeItem = false;
    }
  }
  EXPECT_EQ(completes, wins);
  EXPECT_EQ(fails, losses);
  EXPECT_EQ(record.gold, gold);
}

// What a first start stores before the first level.
UserData FreshRecord() {
  UserData fresh;
  fresh.gold = UserData::GOLD_DEFAULT;
  fresh.levelNow = fresh.levelDifficulty = 1;
  return fresh;
}

// The automatic player through `levels` levels in the scratch folder's data directory; the report's
// lines, one per level ended, once the program has exited cleanly.
std::vector<Json> PlayLevels(const ScratchDirectory& scratch, const std::string& seed, const std::string& skill,
                             int levels) {
  RunResult run = RunGame("--seed " + seed + " --data-dir " + scratch.path() + "/data --autoplay --skill " + skill +
                              " --autoplay-levels " + std::to_string(levels) + " --autoplay-report " + scratch.path() +
                              "/report.jsonl",
                          scratch);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  return run.exitCode == 0 ? Lines(scratch.path() + "/report.jsonl") : std::vector<Json>{};
}

// From a fresh data directory: the first level's guide, the win, its gold doubled by watching
// the advertisement to its end, then the second level won.
TEST(AutoplayBinary, AnExpertWinsTheFirstLevelsFromAFreshDataDirectory) {
  ScratchDirectory scratch;
  std::vector<Json> levels = PlayLevels(scratch, "4", "expert", 2);
  ASSERT_EQ(levels.size(), 2u);
  for (const Json& l : levels) EXPECT_TRUE(l.at("won").get<bool>()) << l.dump();
  EXPECT_EQ(levels[0].at("ads"), 1);
  ExpectRecordFollowsFromTheRun(scratch, FreshRecord(), levels);
  EXPECT_EQ(StoredRecord(scratch).levelNow, 3);
}

// Twenty levels from a fresh data directory, as a player's first long session: the record it
// leaves is what the levels it played and the events it sent add up to.
TEST(AutoplayBinary, TwentyLevelsLeaveTheRecordTheirEventsAddUpTo) {
  ScratchDirectory scratch;
  std::vector<Json> levels = PlayLevels(scratch, "7", "0.6", 20);
  ASSERT_EQ(levels.size(), 20u);
  ExpectRecordFollowsFromTheRun(scratch, FreshRecord(), levels);
  EXPECT_GT(StoredRecord(scratch).levelDifficulty, 10) << "the difficulty climbs with the wins";
}

// The player acts on the game only through the input queue: its run, recorded, plays back to
// the same record and the same last picture with no player at all.
TEST(AutoplayBinary, ARecordingOfThePlayersRunReplaysWithoutIt) {
  ScratchDirectory scratch;
  RunResult played = RunGame("--seed 4 --data-dir " + scratch.path() + "/played --autoplay --skill expert" +
                                 " --autoplay-levels 2 --record " + scratch.path() + "/run.rec --screenshot " +
                                 scratch.path() + "/played.png",
                             scratch);
  ASSERT_EQ(played.exitCode, 0) << played.errors;
  RunResult replayed = RunGame("--data-dir " + scratch.path() + "/replayed --replay " + scratch.path() +
                                   "/run.rec --screenshot " + scratch.path() + "/replayed.png",
                               scratch);
  ASSERT_EQ(replayed.exitCode, 0) << replayed.errors;
  Json a = Json::parse(scratch.Read("played/prefs.json")), b = Json::parse(scratch.Read("replayed/prefs.json"));
  EXPECT_EQ(a.at(UserData::KEY), b.at(UserData::KEY));
  EXPECT_EQ(UserData::FromJson(b.at(UserData::KEY).get<std::string>()).levelNow, 3);
  ASSERT_EQ(scratch.Read("played.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(scratch.Read("played.png"), scratch.Read("replayed.png"));
}

// A beginner in the hardest records, advertisements watched: frost bought with gold and for
// advertisements, a lost level revived and lost again, the difficulty stepping down.
TEST(AutoplayBinary, ABeginnersLossesLeaveARecordThatTheEventsAccountFor) {
  ScratchDirectory scratch;
  UserData start;
  start.gold = 100;
  start.daysSign = 1;
  start.levelNow = 30;
  start.levelDifficulty = 40;
  StoreRecord(scratch, start);
  std::vector<Json> levels = PlayLevels(scratch, "5", "0.1", 3);
  ASSERT_EQ(levels.size(), 3u);
  int revives = 0, items = 0;
  for (const Json& l : levels) {
    revives += l.at("revives").get<int>();
    items += l.at("clear").get<int>() + l.at("frost").get<int>();
  }
  EXPECT_GE(revives, 1);
  EXPECT_GE(items, 2);
  ExpectRecordFollowsFromTheRun(scratch, start, levels);
}

// The summary of many runs: Markdown tables and a chart the renderer drew.
TEST(AutoplayBinary, TheBalanceSummaryWritesItsTablesAndChart) {
  ScratchDirectory scratch;
  std::string results = scratch.Write(
      "results.jsonl",
      R"({"difficulty":11,"won":true,"seconds":80,"score":1100,"stars":3,"clear":0,"frost":1,"skill":0.5})"
      "\n"
      R"({"difficulty":11,"won":false,"seconds":60,"score":400,"stars":0,"clear":1,"frost":1,"abandoned":1,"skill":0.5})"
      "\n"
      R"({"difficulty":12,"won":true,"seconds":90,"score":2200,"stars":3,"clear":0,"frost":0,"skill":0.5})"
      "\n");
  RunResult run = RunGame("--balance-results " + results + " --balance-table " + scratch.path() + "/report.md" +
                              " --balance-chart " + scratch.path() + "/chart.png",
                          scratch);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::string table = scratch.Read("report.md");
  EXPECT_NE(table.find("| 11 | 1 | 50% | 70 s |"), std::string::npos) << table;
  EXPECT_NE(table.find("### Record 12 (group 1)"), std::string::npos) << table;
  EXPECT_NE(table.find("| 0.5 | 2 | 50% | 70 s | 80 s | 60 s | 750 | 3.0 | 1.50 | 0.50 |"), std::string::npos) << table;
  // Record 12 after record 11: 100% after 50%, where harder records should be won less often.
  EXPECT_NE(table.find("- record 12 at skill 0.5: 100% after 50% at record 11"), std::string::npos) << table;
  std::string chart = scratch.Read("chart.png");
  EXPECT_EQ(chart.substr(0, 8), "\x89PNG\r\n\x1a\n");

  RunResult bad = RunGame("--balance-results " + scratch.Write("bad.jsonl", "nonsense\n"), scratch);
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.errors.find("bad.jsonl:1: not a level's result"), std::string::npos) << bad.errors;
}

}  // namespace
