/*
 * Fills the board one batch at a time. The batch is planned in tileNumArr, where -1 marks a free
 * place: each free place gets a drawn picture or the level's special, and up to two partners of
 * the drawn picture go to free places further on. Only the finished plan is handed to the map
 * controller, which must therefore exist before this object is made.
 */
#include "battle/level_generate.h"

#include <algorithm>
#include <string>

#include "battle/battle.h"
#include "battle/battle_data.h"
#include "battle/map_controller.h"
#include "core/gg_log.h"
#include "platform/base/random.h"

namespace {
constexpr int kRowsPerBatch = 10;
}

LevelGenerate::LevelGenerate() {
  const cfbt_levelDifficulty& cfg = BattleData::cfgDiff;
  // With 6 columns a batch has 60 places; a deltaRowMax of 3 then makes deltaPosMax 18.
  totalCount = cfg.columnCount * kRowsPerBatch;
  rowCount = cfg.columnCount;
  deltaPosMax = cfg.columnCount * cfg.deltaRowMax;
  tileNumArr.assign(totalCount, -1);
  GGLog::LogY("rowCount: " + std::to_string(rowCount));
  GGLog::LogY("cfg.tileTypeCount: " + std::to_string(cfg.tileTypeCount));
  GGLog::LogY("deltaPosMax: " + std::to_string(deltaPosMax));
  createOneSceneTiles();
}

// Two drawn tiles in a row never share a picture while there are two pictures to choose from.
int LevelGenerate::drawPicture(int prev) const {
  const int count = BattleData::cfgDiff.tileTypeCount;
  int t = Random::Range(1, count + 1);
  while (t == prev && count > 1) t = Random::Range(1, count + 1);
  return t;
}

void LevelGenerate::createOneSceneTiles() {
  const cfbt_levelDifficulty& cfg = BattleData::cfgDiff;
  std::fill(tileNumArr.begin(), tileNumArr.end(), -1);
  // The chance of a special grows by addRate with each ordinary draw and drops to 0 after a
  // special. Starting at 0.1 with addRate 0.05, the third draw stands at 0.2 if the first two were
  // ordinary.
  float rate = cfg.startRate;
  const int special = BattleData::SpecialNumber(cfg.specialType);
  int prev = -1;
  for (int pos = 0; pos < totalCount; ++pos) {
    if (tileNumArr[pos] != -1) continue;  // a partner is there already
    int t = drawPicture(prev);
    float r = Random::Range(0.f, 1.f);
    if (rate > r) {
      tileNumArr[pos] = special;
      rate = 0;
    } else {
      tileNumArr[pos] = t;
      rate += cfg.addRate;
    }
    if (pos == 0 && BattleData::Level == 1) {
      // The first level opens every batch with three of a kind at the top left.
      tileNumArr[1] = t;
      tileNumArr[2] = t;
    } else {
      int p1 = addBrotherTileNum(pos, t);
      int p2 = addBrotherTileNum(pos, t);
      GGLog::LogY(GGLog::Format("pos:{0} p1:{1} p2:{2} tileNum:{3}", pos, p1, p2, t));
    }
    // Only draws are remembered, not partners passed over above, so a drawn tile can still match a
    // partner right before it.
    prev = t;
  }
  for (int i = 0; i < totalCount; ++i) Battle::mapController->addOneTile(std::to_string(tileNumArr[i]));
  Battle::mapController->addSceneAttach(totalCount);
  Battle::mapController->setTileBlockPos();
}

// Takes the first free place at or after a random distance from pos, or -1 if there is none. With
// 60 places, pos 55 and a distance of 8 give 63, past the end, so the search starts at 56 instead.
int LevelGenerate::addBrotherTileNum(int pos, int tileNum) {
  int i = pos + Random::Range(1, deltaPosMax);
  if (i >= totalCount) i = pos + 1;
  if (i >= totalCount) return -1;
  for (; i < totalCount; ++i) {
    if (tileNumArr[i] != -1) continue;
    tileNumArr[i] = tileNum;
    return i;
  }
  return -1;
}
