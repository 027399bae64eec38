#include "battle/level_controller.h"

#include "audio/audio_manager.h"
#include "battle/battle.h"
#include "battle/battle_data.h"
#include "battle/battle_hud.h"
#include "battle/cleared_set.h"
#include "battle/effect_controller.h"
#include "battle/map_controller.h"
#include "battle/tile_container.h"
#include "battle/tile_controller.h"
#include "data/data_cfg.h"
#include "platform/animation/tween.h"
#include "platform/scene/scene_object.h"

namespace {
// Every cleared set scores the same, specials included.
constexpr int kScorePerSet = 100;
// Seconds after the specials have met before the last one goes off.
constexpr float kExplodeAfterMeeting = 0.1f;
// The blast animations ("blast_<n>") of the two specials.
constexpr int kAreaBlast = 3;
constexpr int kCrossBlast = 2;
// A cross reaches this many cells each way along its row and its column.
constexpr int kCrossReach = 2;
}  // namespace

LevelController::LevelController() { chooseTiles.reserve(BattleData::TileClearCount); }

LevelController::~LevelController() = default;

void LevelController::addChooseTile(TileController* tile) {
  chooseTiles.push_back(tile);
  checkCanRemove();
  clickTimes += 1;
  // Attachments step on every choice, the one that completes a set included.
  Battle::mapController->MoveAttachment(clickTimes);
}

int LevelController::pendingSetNumber() const {
  std::shared_ptr<ClearedSet> set = lastSet_.lock();
  return set && !set->counted ? set->tileNumber : -1;
}

void LevelController::checkCanRemove() {
  const int first = chooseTiles.front()->tileNumber;
  for (std::size_t i = 1; i < chooseTiles.size(); ++i) {
    if (chooseTiles[i]->tileNumber == first) continue;
    // Another picture: only the newest choice stays.
    for (int k = static_cast<int>(chooseTiles.size()) - 2; k >= 0; --k) {
      chooseTiles[k]->drop();
      chooseTiles.erase(chooseTiles.begin() + k);
    }
    break;
  }
  if (static_cast<int>(chooseTiles.size()) != BattleData::TileClearCount) return;

  if (Battle::battlePanel) Battle::battlePanel->addScore(kScorePerSet);
  AudioManager::PlayOnce("tileRemove");
  const int number = chooseTiles.front()->tileNumber;
  BattleData::tileNumber = number;
  auto set = std::make_shared<ClearedSet>(ClearedSet{number});
  lastSet_ = set;
  if (BattleData::IsSpecial(number)) {
    SpecialFlyAndRemove(chooseTiles, set);
  } else {
    for (TileController* tile : chooseTiles) tile->remove(-1, set);
  }
  chooseTiles.clear();
}

// The first two glide onto the last one chosen and vanish there; the last one goes off a moment
// later and takes itself with the blast, since its own cell is in every pattern.
void LevelController::SpecialFlyAndRemove(const std::vector<TileController*>& tiles,
                                          const std::shared_ptr<ClearedSet>& set) {
  TileController* end = tiles.back();
  const float glide = DataCfg::instance.const_tile.TagAnimTime;
  for (std::size_t i = 0; i + 1 < tiles.size(); ++i) {
    TileController* tile = tiles[i];
    if (!tile->trans) continue;
    tile->trans->SetParent(end->trans->parent(), true);
    gliding_.push_back(tile);
    Tween::LocalMove(tile->trans.get(), {0, 0, 0}, glide).OnComplete([this, tile, set] {
      std::erase(gliding_, tile);
      tile->remove(-1, set);
    });
  }
  GTimer::tickAction blast = [this, end] { explodeWhenDue(end); };
  blasts_.push_back({end, blast});
  Battle::gTimer->addDelay(blast, glide + kExplodeAfterMeeting);
}

void LevelController::explodeWhenDue(TileController* tile) {
  std::erase_if(blasts_, [tile](const PendingBlast& b) { return b.tile == tile; });
  HandleExplode(tile);
}

void LevelController::finishSpecialsNow() {
  for (TileController* tile : std::vector<TileController*>(gliding_))
    if (tile->trans) Tween::Kill(tile->trans.get(), true);
  gliding_.clear();
  const std::vector<PendingBlast> due = std::move(blasts_);
  blasts_.clear();
  for (const PendingBlast& b : due) {
    Battle::gTimer->removeDelay(b.call);
    HandleExplode(b.tile);
  }
}

void LevelController::HandleExplode(TileController* tile) {
  if (!tile->trans) return;
  const Vec3 at = tile->trans->transform.position();
  const int cell = tile->container->num;
  if (tile->tileNumber == BattleData::SpecialNumber(BattleData::SepcialType::CrossExplode)) {
    Battle::effectController->showBlastEff(kCrossBlast, at);
    CrossExplode(cell);
  } else if (tile->tileNumber == BattleData::SpecialNumber(BattleData::SepcialType::AreaExplode)) {
    Battle::effectController->showBlastEff(kAreaBlast, at);
    AreaExplode(cell);
  }
}

void LevelController::AreaExplode(int n) {
  hit(AreaCells(n, MapController::PER_ROW_COUNT, static_cast<int>(Battle::mapController->tileContainers.size())));
}

void LevelController::CrossExplode(int n) {
  hit(CrossCells(n, MapController::PER_ROW_COUNT, static_cast<int>(Battle::mapController->tileContainers.size())));
}

// Each hit tile turns into a star of its own, counted by its own picture; a tile gone already or
// hit twice makes none.
void LevelController::hit(const std::vector<int>& cells) {
  const auto& board = Battle::mapController->tileContainers;
  for (int n : cells) {
    TileController* tile = board[n]->tile;
    if (tile) tile->remove(tile->tileNumber);
  }
}

std::vector<int> LevelController::AreaCells(int n, int columns, int cells) {
  std::vector<int> hits;
  const int row = n / columns, column = n % columns;
  for (int r = row - 1; r <= row + 1; ++r) {
    for (int c = column - 1; c <= column + 1; ++c) {
      const int k = r * columns + c;
      if (r < 0 || c < 0 || c >= columns || k >= cells) continue;
      hits.push_back(k);
    }
  }
  return hits;
}

std::vector<int> LevelController::CrossCells(int n, int columns, int cells) {
  std::vector<int> hits;
  for (int k = n - kCrossReach; k <= n + kCrossReach; ++k)
    if (k >= 0 && k < cells && k / columns == n / columns) hits.push_back(k);
  for (int d = -kCrossReach; d <= kCrossReach; ++d) {
    const int k = n + d * columns;
    if (k >= 0 && k < cells) hits.push_back(k);
  }
  return hits;
}
