/*
 * Puts JSON tables in an asset root, runs DataCfg::init over them and checks what comes out: the
 * adaptive difficulty range, the chosen records, or the exact text of a ConfigError. Levels and
 * Constants build valid tables, so a case spells out just its difference from a playable setup.
 * The fixture's Tables call writes the files and points the global asset root at them, which has
 * to happen before init. A DataCfg reads its tables once, so a test with several cases makes a new
 * one for each.
 */
#include "data/data_cfg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/config_error.h"
#include "platform/testing/capture_log_sink.h"
#include "support/engine_globals_guard.h"
#include "support/test_asset_root.h"

namespace {

const char* const kDifficultyFile = "Json/cfbt_levelDifficulty.json";
const char* const kConstFile = "Json/cf_const.json";
const char* const kTileFile = "Json/cfbt_tile_const.json";

// A playable level; each patch changes it (a null removes the key).
std::string Levels(std::initializer_list<const char*> patches) {
  nlohmann::json table = nlohmann::json::array();
  for (const char* patch : patches) {
    // This level passes on its own: as the one record of group 1 it makes the range 1 to 1, so a
    // win or a loss keeps the difficulty at 1, and its one picture key fits in tileTypeCount 3.
    nlohmann::json level = {{"id", 1},
                            {"group", 1},
                            {"tileTypeCount", 3},
                            {"columnCount", 5},
                            {"deltaRowMax", 1},
                            {"targets", "1,6"},
                            {"maxScore", 600},
                            {"scrollSpeed", 5},
                            {"specialType", 1},
                            {"scrollRapidSpeed", 70},
                            {"scrollRapidTime", 1.5}};
    // The patch overwrites keys that exist and adds those that don't, which is how a misspelled
    // field such as scrolSpeed gets into a table. An empty patch {} keeps the base level.
    level.merge_patch(nlohmann::json::parse(patch));
    table.push_back(level);
  }
  return table.dump();
}

// The id is text here, while a level's id is a number. Constants(2, 1) moves the difficulty up by
// 2 on a win and down by 1 on a loss.
std::string Constants(int addPer, int subtractPer) {
  return nlohmann::json::array({{{"id", "1"}, {"DifficultyAddPer", addPer}, {"DifficultySubtractPer", subtractPer}}})
      .dump();
}

// A new player plays 1, then the adaptive range 2 to 3.
const std::string kLevels = Levels({R"({"group":0})", R"({"id":2})", R"({"id":3})"});
// With steps of 1 the levels above close on themselves: 1 leads to 2, a win moves 2 to 3 and stays
// at 3, and a loss moves 3 to 2 and stays at 2.
const std::string kConstants = Constants(1, 1);
const std::string kTiles = R"([{"id":"1","Mass":1.0,"GravityScale":3,"TagAnimTime":0.15}])";

// Members are destroyed in reverse order, so globals goes first, while the asset root and the log
// sink it was given still exist. Keep it declared last.
class DataCfgTest : public testing::Test {
 protected:
  void SetUp() override { globals.CaptureLog(log); }

  // A fresh asset root holding the three tables; a missing text leaves its file out.
  void Tables(std::optional<std::string> levels, std::optional<std::string> constants = kConstants,
              std::optional<std::string> tiles = kTiles) {
    // A new root for each call keeps a table of the previous case from showing up where this one
    // leaves it out.
    root = std::make_unique<TestAssetRoot>();
    if (levels) root->Write(kDifficultyFile, *levels);
    if (constants) root->Write(kConstFile, *constants);
    if (tiles) root->Write(kTileFile, *tiles);
    // The global path has to follow the newest root, or init would look under the one just
    // replaced.
    globals.SetAssetRoot(root->path());
  }

  std::unique_ptr<TestAssetRoot> root;
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  EngineGlobalsGuard globals;
};

}  // namespace

// The range is the lowest and highest id among the group 1 records 4, 7 and 10, wherever they
// stand in the table. A loader that took the first and last group 1 record would get 10 and 7 from
// the first order, and fail.
TEST_F(DataCfgTest, AdaptiveRangeSpansTheGroupOneIdsInAnyOrder) {
  // Id 1 (group 2) steps into the range; 50 (group 2) is out of reach and outside the range.
  for (const std::string& levels :
       {Levels({R"({"group":2})", R"({"id":10})", R"({"id":4})", R"({"id":7})", R"({"id":50,"group":2})"}),
        Levels({R"({"id":50,"group":2})", R"({"id":7})", R"({"id":10})", R"({"group":2})", R"({"id":4})"})}) {
    SCOPED_TRACE(levels);
    // Steps of 3 match the gaps between the ids: from 1 a win reaches 4, then 7, then 10. With the
    // default step of 1 a win at 4 would lead to 5, which has no record, and init would throw.
    Tables(levels, Constants(3, 3));
    DataCfg cfg;
    cfg.init();
    EXPECT_EQ(cfg.MinDifficultyId, 4);
    EXPECT_EQ(cfg.MaxDifficultyId, 10);
    EXPECT_TRUE(log->Contains("MinDifficultyId:4, MaxDifficultyId:10"));
  }
}

// The second record of each table differs in the value checked, 99 against 10 and 9 against 0.15,
// so reading the last record would show.
TEST_F(DataCfgTest, ConstantTablesUseTheirFirstRecord) {
  Tables(
      kLevels, R"([{"id":"1","RewardOneStar":10},{"id":"2","RewardOneStar":99}])",
      R"([{"id":"1","TagAnimTime":0.15,"Mass":1,"GravityScale":3},{"id":"2","TagAnimTime":9,"Mass":1,"GravityScale":3}])");
  DataCfg cfg;
  cfg.init();
  EXPECT_EQ(cfg.const_config.RewardOneStar, 10);
  EXPECT_FLOAT_EQ(cfg.const_tile.TagAnimTime, 0.15f);
}

// init counts as done even when it throws. Loading again after a failure takes a new DataCfg; a
// second call on the same one returns without reading or logging.
TEST_F(DataCfgTest, LoadsOnceEvenAfterAFailure) {
  Tables(std::nullopt);
  DataCfg cfg;
  EXPECT_THROW(cfg.init(), ConfigError);
  Tables(kLevels);
  // Three good levels are on disk by now, so an empty dictionary afterwards shows that this call
  // did not read them.
  cfg.init();
  EXPECT_TRUE(cfg.cfbt_levelDifficultyDic.empty());
  EXPECT_EQ(
      std::count_if(log->lines.begin(), log->lines.end(),
                    [](const CaptureLogSink::Line& l) { return l.text.find("DataCfg init") != std::string::npos; }),
      1);
}

TEST_F(DataCfgTest, PlayableShapesLoad) {
  struct Case {
    const char* what;
    std::string levels, constants;
  };
  // Steps of 0 keep 2 at 2 and 3 at 3. Level 50 is never reached from 1, so where its own steps
  // lead doesn't count. In the third table keys 0 to 3 make four entries, but 0 is not a picture
  // key, which leaves 3 and just meets tileTypeCount 3; keys 1 to 4 would be one too many.
  const Case cases[] = {
      {"steps that stand still loop on themselves", kLevels, Constants(0, 0)},
      {"an unreachable record may lead nowhere", Levels({R"({"group":0})", R"({"id":2})", R"({"id":50,"group":2})"}),
       kConstants},
      {"the any-tile key needs no picture of its own", Levels({R"({"targets":"0,3|1,3|2,3|3,3"})"}), kConstants},
      {"keys at or below 0 are tile numbers", Levels({R"({"targets":"-1,3|0,3"})"}), kConstants},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tables(c.levels, c.constants);
    DataCfg cfg;
    EXPECT_NO_THROW(cfg.init());
  }
}

// An error about a record gives the table's path, the record's zero-based position with its id,
// the field and then the problem. Ids are printed as JSON, so (id 1) is a number and (id "1") is
// text. Problems with the file as a whole, such as bad syntax or too deep nesting, have no record
// part.
TEST_F(DataCfgTest, BadTablesStopWithOneLineNamingTheFileRecordAndField) {
  struct Case {
    const char* file;                 // the table replaced
    std::optional<std::string> text;  // none: the file is left out
    std::string error;
    std::string constants = kConstants;
  };
  // The 3000 digits fit no integer, so the entry is refused, and the message quotes it shortened:
  // the opening quote, 1, the comma and 37 nines make 40 characters, followed by dots in place of
  // the rest.
  const std::string longTargets = R"({"targets":"1,)" + std::string(3000, '9') + R"("})";
  // The column is where the bad token starts: in [{"id":"1",}] the brace after the comma is
  // character 12. A number removed by null reads as 0 and is then refused by its range, as with
  // tileTypeCount, 1 to 12. In the step cases the records are fine one by one, but the walk from
  // id 1 meets a missing one: a win in group 0 goes from 1 to 2, and no record has id 2.
  const Case cases[] = {
      {kDifficultyFile, std::nullopt, "Json/cfbt_levelDifficulty: the table is missing"},
      {kConstFile, std::nullopt, "Json/cf_const: the table is missing"},
      {kTileFile, R"([{"id":"1",}])",
       "Json/cfbt_tile_const: not valid JSON at line 1, column 12: syntax error while parsing object key "
       "- unexpected '}'; expected string literal"},
      {kConstFile, R"({"id":"1"})", R"(Json/cf_const: expected an array of records, got {"id":"1"})"},
      {kTileFile, R"([{"id": 1e400}])",
       "Json/cfbt_tile_const: not valid JSON at line 1, column 9: number out of range"},
      {kConstFile, std::string(100000, '['), "Json/cf_const: nesting deeper than 128"},
      {kConstFile, R"({"id": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
       "Json/cf_const: nesting deeper than 128"},
      {kDifficultyFile, "[1]", "Json/cfbt_levelDifficulty: [0]: expected an object, got 1"},
      {kDifficultyFile, Levels({"{}", R"({"id":2,"maxScore":"ten"})"}),
       R"(Json/cfbt_levelDifficulty: [1] (id 2).maxScore: expected an integer, got "ten")"},
      {kDifficultyFile, Levels({R"({"columnCount":5.5})"}),
       "Json/cfbt_levelDifficulty: [0] (id 1).columnCount: expected an integer, got 5.5"},
      {kDifficultyFile, Levels({R"({"targets":16})"}),
       "Json/cfbt_levelDifficulty: [0] (id 1).targets: expected a string, got 16"},
      {kDifficultyFile, Levels({R"({"id":"one"})"}),
       R"(Json/cfbt_levelDifficulty: [0] (id "one").id: expected an integer, got "one")"},
      {kTileFile, R"([{"id":"1","Mass":"heavy"}])",
       R"(Json/cfbt_tile_const: [0] (id "1").Mass: expected a number, got "heavy")"},
      {kConstFile, R"([{"id":1}])", "Json/cf_const: [0] (id 1).id: expected a string, got 1"},
      {kConstFile, R"([{"id":"1","IceItemPrice":3000000000}])",
       R"(Json/cf_const: [0] (id "1").IceItemPrice: expected a 32-bit integer, got 3000000000)"},
      {kTileFile, "[]", "Json/cfbt_tile_const: expected at least one record, got an empty array"},
      {kDifficultyFile, Levels({R"({"targets":null})"}),
       R"(Json/cfbt_levelDifficulty: [0] (id 1).targets: empty; a level needs at least one "key,count" entry)"},
      {kDifficultyFile, Levels({R"({"targets":"1,6|"})"}),
       R"(Json/cfbt_levelDifficulty: [0] (id 1).targets: entry 2 of "1,6|" is "", expected two integers "key,count")"},
      {kDifficultyFile, Levels({R"({"targets":"1;6"})"}),
       R"(Json/cfbt_levelDifficulty: [0] (id 1).targets: entry 1 of "1;6" is "1;6", expected two integers "key,count")"},
      {kDifficultyFile, Levels({R"({"targets":"1,6,2"})"}),
       R"(Json/cfbt_levelDifficulty: [0] (id 1).targets: entry 1 of "1,6,2" is "1,6,2", expected two integers "key,count")"},
      {kDifficultyFile, Levels({R"({"targets":"2,3|a,6"})"}),
       R"(Json/cfbt_levelDifficulty: [0] (id 1).targets: entry 2 of "2,3|a,6" is "a,6", expected two integers "key,count")"},
      {kDifficultyFile, Levels({R"({"targets":"1,6|1,3"})"}),
       R"(Json/cfbt_levelDifficulty: [0] (id 1).targets: key 1 appears twice in "1,6|1,3")"},
      {kDifficultyFile, Levels({R"({"targets":"1,3|2,3|3,3|4,3"})"}),
       R"(Json/cfbt_levelDifficulty: [0] (id 1).targets: "1,3|2,3|3,3|4,3" has 4 picture keys, more than tileTypeCount 3)"},
      {kDifficultyFile, Levels({R"({"columnCount":0})"}),
       "Json/cfbt_levelDifficulty: [0] (id 1).columnCount: expected 3 to 8, got 0"},
      {kDifficultyFile, Levels({R"({"columnCount":100000})"}),
       "Json/cfbt_levelDifficulty: [0] (id 1).columnCount: expected 3 to 8, got 100000"},
      {kDifficultyFile, Levels({R"({"tileTypeCount":null})"}),
       "Json/cfbt_levelDifficulty: [0] (id 1).tileTypeCount: expected 1 to 12, got 0"},
      {kDifficultyFile, Levels({R"({"tileTypeCount":1000})"}),
       "Json/cfbt_levelDifficulty: [0] (id 1).tileTypeCount: expected 1 to 12, got 1000"},
      {kDifficultyFile, Levels({R"({"deltaRowMax":-1})"}),
       "Json/cfbt_levelDifficulty: [0] (id 1).deltaRowMax: expected 1 to 9, got -1"},
      {kDifficultyFile, Levels({R"({"maxScore":0})"}),
       "Json/cfbt_levelDifficulty: [0] (id 1).maxScore: expected 1 to 10000000, got 0"},
      {kDifficultyFile, Levels({R"({"maxScore":-5})"}),
       "Json/cfbt_levelDifficulty: [0] (id 1).maxScore: expected 1 to 10000000, got -5"},
      {kDifficultyFile, Levels({R"({"scrollSpeed":-50})"}),
       "Json/cfbt_levelDifficulty: [0] (id 1).scrollSpeed: expected 1 to 100, got -50"},
      {kDifficultyFile, Levels({R"({"scrollSpeed":null})"}),
       "Json/cfbt_levelDifficulty: [0] (id 1).scrollSpeed: expected 1 to 100, got 0"},
      {kDifficultyFile, Levels({R"({"scrollRapidSpeed":1e30})"}),
       "Json/cfbt_levelDifficulty: [0] (id 1).scrollRapidSpeed: expected 1 to 1000, got 1e+30"},
      {kDifficultyFile, Levels({R"({"scrollRapidTime":0})"}),
       "Json/cfbt_levelDifficulty: [0] (id 1).scrollRapidTime: expected 0.1 to 10, got 0"},
      {kDifficultyFile, Levels({R"({"startRate":1.5})"}),
       "Json/cfbt_levelDifficulty: [0] (id 1).startRate: expected 0 to 1, got 1.5"},
      {kDifficultyFile, Levels({R"({"addRate":-0.5})"}),
       "Json/cfbt_levelDifficulty: [0] (id 1).addRate: expected 0 to 1, got -0.5"},
      {kDifficultyFile, Levels({R"({"specialType":3})"}),
       "Json/cfbt_levelDifficulty: [0] (id 1).specialType: expected 1 to 2, got 3"},
      {kDifficultyFile, Levels({R"({"attachCount":-5})"}),
       "Json/cfbt_levelDifficulty: [0] (id 1).attachCount: expected 0 to 10, got -5"},
      {kDifficultyFile, Levels({R"({"attachType":-1})"}),
       "Json/cfbt_levelDifficulty: [0] (id 1).attachType: expected 0 to 100, got -1"},
      {kDifficultyFile, Levels({R"({"id":0})"}),
       "Json/cfbt_levelDifficulty: [0] (id 0).id: expected 1 to 99999, got 0"},
      {kDifficultyFile, Levels({R"({"scrolSpeed":8})"}),
       "Json/cfbt_levelDifficulty: [0] (id 1).scrolSpeed: not a field of this table"},
      {kDifficultyFile, Levels({R"({"targets":"1,0"})"}),
       R"(Json/cfbt_levelDifficulty: [0] (id 1).targets: entry 1 of "1,0" asks for 0 tiles, expected 1 to 999)"},
      {kDifficultyFile, Levels({longTargets.c_str()}),
       "Json/cfbt_levelDifficulty: [0] (id 1).targets: entry 1 of \"1," + std::string(37, '9') + "... is \"1," +
           std::string(37, '9') + "..., expected two integers \"key,count\""},
      {kDifficultyFile, Levels({R"({"scrol\nSpeed":8})"}),
       "Json/cfbt_levelDifficulty: [0] (id 1).scrol\\nSpeed: not a field of this table"},
      {kDifficultyFile, Levels({R"({"targets":"2,3|1,-6"})"}),
       R"(Json/cfbt_levelDifficulty: [0] (id 1).targets: entry 2 of "2,3|1,-6" asks for -6 tiles, expected 1 to 999)"},
      {kDifficultyFile, Levels({R"({"group":0})", R"({"id":2})", R"({"id":2,"maxScore":900})"}),
       "Json/cfbt_levelDifficulty: [2] (id 2).id: the id of [1] already"},
      // Ids are one range: the same id in the fixed run and the adaptive range is still a repeat.
      {kDifficultyFile, Levels({R"({"group":0})", R"({"id":2})", R"({"id":1})"}),
       "Json/cfbt_levelDifficulty: [2] (id 1).id: the id of [0] already"},
      {kConstFile, Constants(-1, 1), "Json/cf_const: [0] (id \"1\").DifficultyAddPer: expected 0 to 100, got -1"},
      {kConstFile, R"([{"id":"1","DifficultyAddPer":1,"DifficultySubtractPer":1},{"id":"1"}])",
       "Json/cf_const: [1] (id \"1\").id: the id of [0] already"},
      {kConstFile, R"([{"id":"1","DifficultyAddPer":1,"DifficultySubtractPer":1,"IceItemPrice":-40}])",
       "Json/cf_const: [0] (id \"1\").IceItemPrice: expected 0 to 1000000, got -40"},
      {kConstFile, R"([{"id":"1","DifficultyAddPer":1,"DifficultySubtractPer":1,"RewardOneStr":10}])",
       "Json/cf_const: [0] (id \"1\").RewardOneStr: not a field of this table"},
      {kTileFile, R"([{"id":"1","Mass":1.0,"GravityScale":-1,"TagAnimTime":0.15}])",
       "Json/cfbt_tile_const: [0] (id \"1\").GravityScale: expected 0.1 to 100, got -1"},
      {kTileFile, R"([{"id":"1","Mass":1.0,"GravityScale":3,"TagAnimTime":0.15,"MatBounciness":2}])",
       "Json/cfbt_tile_const: [0] (id \"1\").MatBounciness: expected 0 to 1, got 2"},
      {kTileFile,
       R"([{"id":"1","Mass":1.0,"GravityScale":3,"TagAnimTime":0.15,"DownForceRangeMin":3,"DownForceRangeMax":1}])",
       "Json/cfbt_tile_const: [0] (id \"1\").DownForceRangeMax: expected at least DownForceRangeMin 3, got 1"},
      {kDifficultyFile, Levels({R"({"group":0})"}),
       "Json/cfbt_levelDifficulty: [0] (id 1).group: a won level of group 0 moves the difficulty to 2, which has no "
       "record"},
      // Wins step 1 to 3 and hold 3 there; a loss at 3 falls into the gap at 2.
      {kDifficultyFile, Levels({"{}", R"({"id":3})"}),
       "Json/cfbt_levelDifficulty: [1] (id 3).group: a lost level of group 1 moves the difficulty to 2 "
       "(DifficultyAddPer 2, DifficultySubtractPer 1, MinDifficultyId 1, MaxDifficultyId 3), which has no record",
       Constants(2, 1)},
      {kDifficultyFile, Levels({R"({"id":2})"}),
       "Json/cfbt_levelDifficulty: no record has id 1, the difficulty a new player starts at"},
      // With no group 1 there is no range to hold an adaptive step.
      {kDifficultyFile, Levels({R"({"group":2})"}),
       "Json/cfbt_levelDifficulty: [0] (id 1).group: a won level of group 2 moves the difficulty to -1 "
       "(DifficultyAddPer 1, DifficultySubtractPer 1, MinDifficultyId 99999, MaxDifficultyId -1), which has no "
       "record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // All three tables start out valid and one is then replaced or removed, so the error comes
    // from the case's own change.
    Tables(kLevels, c.constants);
    if (c.text) root->Write(c.file, *c.text);
    else std::filesystem::remove(root->path() / c.file);
    // A DataCfg that failed once would return quietly from init, so a shared one would pass no
    // case after the first.
    DataCfg cfg;
    try {
      cfg.init();
      ADD_FAILURE() << "loaded";
    } catch (const ConfigError& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
}

TEST_F(DataCfgTest, TargetsReadInOrder) {
  using Target = cfbt_levelDifficulty::Target;
  // The entries keep the order of the text: key 1 with 10 tiles stays ahead of key 0 with 5, where
  // sorting by key would swap them.
  EXPECT_EQ(cfbt_levelDifficulty::ParseTargets("1,10|0,5"), (std::vector<Target>{{1, 10}, {0, 5}}));
  EXPECT_EQ(cfbt_levelDifficulty::ParseTargets("2,15"), (std::vector<Target>{{2, 15}}));
}

// Loads the game's real tables with the same checks as the cases above, including the walk over
// the reachable levels. The numbers below are copies of the data, so a rebalanced table means
// updating them here.
TEST_F(DataCfgTest, ShippedTablesArePlayable) {
  globals.SetAssetRoot(TILERISE_SOURCE_ASSETS);
  DataCfg cfg;
  ASSERT_NO_THROW(cfg.init());
  EXPECT_EQ(cfg.MinDifficultyId, 11);
  EXPECT_EQ(cfg.MaxDifficultyId, 40);
  EXPECT_EQ(cfg.cfbt_levelDifficultyList.size(), 40u);
  EXPECT_EQ(cfg.const_config.DifficultyAddPer, 2);
  EXPECT_EQ(cfg.const_config.DifficultySubtractPer, 1);
  EXPECT_EQ(cfg.const_config.IceItemPrice, 40);
  EXPECT_FLOAT_EQ(cfg.const_tile.TagOffsetY, 14.f);
  // at() throws when id 5 is absent, where operator[] would add an empty record.
  const cfbt_levelDifficulty& fifth = cfg.cfbt_levelDifficultyDic.at(5);
  EXPECT_EQ(fifth.targets, "1,12|2,9");
  EXPECT_EQ(fifth.attachType, 3);
  EXPECT_EQ(fifth.attachCount, 1);
  EXPECT_FLOAT_EQ(fifth.scrollSpeed, 8.f);
}
