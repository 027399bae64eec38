/*
 * Loads the tuning tables and holds the rule by which the difficulty moves from level to level.
 * init reads the difficulty list, indexes it by id, reads the constants and last walks the
 * possible steps in checkReachable, which needs both the index and the constants. NextDifficulty
 * serves that walk as well as the end of a played level, so the two cannot drift apart. A step
 * that lands on an id without a record ends init with a ConfigError.
 */
#include "data/data_cfg.h"

#include <cstdint>
#include <iterator>
#include <set>

#include <fmt/format.h>

#include "core/gg_log.h"
#include "data/config_table.h"
#include "data/user_data.h"

namespace {

const std::string kDifficultyPath = "Json/cfbt_levelDifficulty";

// The player's counters wrap as 32-bit numbers; going through 64 bits keeps that defined.
int Wrapped(std::int64_t value) { return static_cast<std::int32_t>(value); }

}  // namespace

DataCfg DataCfg::instance;

void DataCfg::init() {
  if (initFlag) return;
  GGLog::LogY("DataCfg init");
  initFlag = true;  // before loading: a broken table is reported once, not retried
  cfbt_levelDifficultyList = ConfigTable::Load<cfbt_levelDifficulty>(kDifficultyPath);
  indexDifficulties();
  GGLog::LogY(GGLog::Format("MinDifficultyId:{0}, MaxDifficultyId:{1}", MinDifficultyId, MaxDifficultyId));
  const_config = ConfigTable::LoadFirst<cf_const>("Json/cf_const");
  const_tile = ConfigTable::LoadFirst<cfbt_tile_const>("Json/cfbt_tile_const");
  checkReachable();
}

void DataCfg::indexDifficulties() {
  cfbt_levelDifficultyDic.clear();
  // Start values outside the expected ids, so the first record of group 1 replaces both. With no
  // such record the minimum stays above the maximum, which checkReachable takes as an empty range.
  MinDifficultyId = 99999;
  MaxDifficultyId = -1;
  for (const cfbt_levelDifficulty& record : cfbt_levelDifficultyList) {
    cfbt_levelDifficultyDic[record.id] = record;
    if (record.group != 1) continue;
    if (record.id < MinDifficultyId) MinDifficultyId = record.id;
    if (record.id > MaxDifficultyId) MaxDifficultyId = record.id;
  }
}

int DataCfg::NextDifficulty(int difficulty, int group, bool isSucc) const {
  // Group 0 is the fixed run: a win goes to the next id and a loss repeats the same one, without
  // regard to the adaptive range.
  if (group == 0) return isSucc ? Wrapped(std::int64_t(difficulty) + 1) : difficulty;
  if (isSucc) {
    const int next = Wrapped(std::int64_t(difficulty) + const_config.DifficultyAddPer);
    // A win is held only at the top and a loss only at the bottom. With a range of 10 to 50 and a
    // step of 3, a win at 49 gives 52, cut to 50; a loss at 11 gives 8, raised to 10.
    return next > MaxDifficultyId ? MaxDifficultyId : next;
  }
  const int next = Wrapped(std::int64_t(difficulty) - const_config.DifficultySubtractPer);
  return next < MinDifficultyId ? MinDifficultyId : next;
}

std::optional<int> DataCfg::NearestDifficulty(int difficulty) const {
  const auto& records = cfbt_levelDifficultyDic;
  if (records.empty()) return std::nullopt;
  // The first id not below the wanted one, so an exact match is found here and wins below with a
  // distance of 0. If it is the first record, nothing lies lower to compare with.
  auto above = records.lower_bound(difficulty);
  if (above == records.begin()) return above->first;
  auto below = std::prev(above);
  if (above == records.end()) return below->first;
  // 64 bits: the stored value may be any 32-bit number.
  const std::int64_t up = std::int64_t(above->first) - difficulty, down = std::int64_t(difficulty) - below->first;
  // The strict comparison gives a tie to the lower id. With records 3 and 7, a stored 5 is 2 from
  // both and becomes 3, while 6 is 1 from 7 and becomes 7.
  return up < down ? above->first : below->first;
}

// Walks every difficulty a player can reach: from where a new player starts, from each record
// of the fixed run, and from both ends of the adaptive range. Each id is visited once, so the
// walk ends however the steps loop.
void DataCfg::checkReachable() const {
  const int start = UserData::LEVEL_DIFFICULTY_DEFAULT;
  if (!cfbt_levelDifficultyDic.count(start))
    throw ConfigError(
        fmt::format("{}: no record has id {}, the difficulty a new player starts at", kDifficultyPath, start));

  std::map<int, std::size_t> indexOf;  // of the record the map holds
  std::vector<int> pending{start};
  for (std::size_t i = 0; i < cfbt_levelDifficultyList.size(); ++i) {
    const cfbt_levelDifficulty& record = cfbt_levelDifficultyList[i];
    indexOf[record.id] = i;
    if (record.group == 0) pending.push_back(record.id);
  }
  // Skipped when no record is in group 1; the placeholder ends have no record, and looking them up
  // in the walk would throw.
  if (MaxDifficultyId >= MinDifficultyId) pending.insert(pending.end(), {MinDifficultyId, MaxDifficultyId});

  std::set<int> seen(pending.begin(), pending.end());
  while (!pending.empty()) {
    const int id = pending.back();
    pending.pop_back();
    // at() cannot fail here: the starting ids come from records or were checked above, and a later
    // id is checked before it is queued.
    const int group = cfbt_levelDifficultyDic.at(id).group;
    for (bool won : {true, false}) {
      const int next = NextDifficulty(id, group, won);
      if (!cfbt_levelDifficultyDic.count(next)) throw noRecord(indexOf.at(id), id, group, won, next);
      if (seen.insert(next).second) pending.push_back(next);
    }
  }
}

// Points at the record whose step fails, not at the absent one. The step sizes and the range are
// added only for groups other than 0, since they play no part in the fixed run.
ConfigError DataCfg::noRecord(std::size_t index, int id, int group, bool won, int next) const {
  const std::string steps =
      group == 0
          ? ""
          : fmt::format(" (DifficultyAddPer {}, DifficultySubtractPer {}, MinDifficultyId {}, MaxDifficultyId {})",
                        const_config.DifficultyAddPer, const_config.DifficultySubtractPer, MinDifficultyId,
                        MaxDifficultyId);
  return ConfigError(fmt::format("{}.group: a {} level of group {} moves the difficulty to {}{}, which has no record",
                                 ConfigTable::RecordPlace(kDifficultyPath, index, std::to_string(id)),
                                 won ? "won" : "lost", group, next, steps));
}
