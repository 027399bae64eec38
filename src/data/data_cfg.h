#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "data/cf_const.h"
#include "data/cfbt_level_difficulty.h"
#include "data/cfbt_tile_const.h"
#include "data/config_error.h"

// The tuning tables, loaded once at start-up and fixed for the rest of the run. Other code
// reads the fields directly and may keep references to the records.
class DataCfg {
 public:
  static DataCfg instance;

  cf_const const_config;
  cfbt_tile_const const_tile;
  std::vector<cfbt_levelDifficulty> cfbt_levelDifficultyList;   // file order
  std::map<int, cfbt_levelDifficulty> cfbt_levelDifficultyDic;  // by id; a repeated id keeps the later record
  // The adaptive range: the lowest and highest id among the records of group 1.
  int MinDifficultyId = 0;
  int MaxDifficultyId = 0;

  // Loads the three tables; later calls do nothing, even after a failure. Throws ConfigError
  // for a table the game cannot play with, or a difficulty the progression can reach that has
  // no record.
  void init();

  // The difficulty after a level played at `difficulty` with a record of `group` ends.
  int NextDifficulty(int difficulty, int group, bool isSucc) const;
  // The id of the record nearest to `difficulty` by id, `difficulty` itself when it has one; of
  // two as near, the lower. None while the table holds no record.
  std::optional<int> NearestDifficulty(int difficulty) const;

 private:
  void indexDifficulties();
  void checkReachable() const;
  ConfigError noRecord(std::size_t index, int id, int group, bool won, int next) const;

  bool initFlag = false;
};
