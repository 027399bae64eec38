#include "battle/map_controller.h"

#include <cmath>

#include "battle/battle.h"
#include "battle/battle_data.h"
#include "battle/battle_utils.h"
#include "battle/level_generate.h"
#include "battle/tile_container.h"
#include "battle/tile_controller.h"
#include "core/gg_log.h"
#include "core/ggui.h"
#include "platform/engine.h"
#include "platform/grid_layout.h"
#include "platform/screen.h"
#include "platform/time.h"
#include "platform/tween.h"

namespace {
const char* const kRootTemplate = "Prefabs/Battle/BattleRoot";
// A row of cells with their spacing spans this many canvas units.
constexpr float kRowWidth = 590;
// Rows of a sweep leave the board this much later than the row above them.
constexpr float kSweepRowDelay = 0.2f;
}  // namespace

MapController::MapController() {
  const cfbt_levelDifficulty& cfg = BattleData::cfgDiff;
  speedStatus = SpeedStatus::Rapid;
  moveSpeed = cfg.scrollRapidSpeed;
  Battle::gTimer->addDelay(call<&MapController::endRapid>(), cfg.scrollRapidTime);

  SceneObject& bg = BattleUtils::RequireChild(*Battle::rootTrans, "maproot/mapbg", kRootTemplate);
  mapBg = &bg;
  trans = &BattleUtils::RequireChild(bg, "map", kRootTemplate);
  container = &BattleUtils::RequireChild(bg, "map/container", kRootTemplate);
  tileBlock = &BattleUtils::RequireChild(bg, "map/TileBlock", kRootTemplate);
  placeBoard();
  float h = bg.transform.rect().height;
  GGLog::LogY(GGLog::Format("mapBg.y:{0}", h));

  grid = &BattleUtils::RequireComponent<GridLayout>(*container, kRootTemplate);
  resetGrid();
  Battle::gTimer->addUpdate(call<&MapController::Update>());
  Battle::gTimer->addTick(call<&MapController::CheckFailAndRefresh>(), 0.1f, -1);

  float s = canvasScale();
  FailHight = (h + BOTTOM_HEIGHT - 0.6f * CELL_SIZE.x) * s;
  WarningHight = (h + BOTTOM_HEIGHT - 3 * CELL_SIZE.x) * s;
  RefreshHight = BOTTOM_HEIGHT;
}

MapController::~MapController() = default;

float MapController::canvasScale() { return GGUI::canvas->transform.localScale.x; }

void MapController::placeBoard() {
  trans->transform.SetLocalPosition({0, -0.5f * mapBg->transform.rect().height, 0});
}

void MapController::resetGrid() {
  PER_ROW_COUNT = BattleData::cfgDiff.columnCount;
  grid->columnCount = PER_ROW_COUNT;
  float pitch = kRowWidth / PER_ROW_COUNT;
  CELL_SIZE = {pitch - grid->spacing.x, pitch - grid->spacing.y};
  grid->cellSize = CELL_SIZE;
}

Vec2 MapController::GetCellSize() const { return CELL_SIZE + grid->spacing; }

void MapController::Update() {
  tmpV3.y = Time::deltaTime * moveSpeed * canvasScale();
  RectTransform& board = trans->transform;
  board.SetPosition(board.position() + tmpV3);
}

Vec3 MapController::GetFirstCellPosition() const {
  for (const auto& cell : tileContainers)
    if (!cell->isEmpty()) return cell->trans->transform.position();
  return {};
}

Vec3 MapController::GetEndCellPosition() const {
  for (auto it = tileContainers.rbegin(); it != tileContainers.rend(); ++it)
    if (!(*it)->isEmpty()) return (*it)->trans->transform.position();
  return {};
}

void MapController::CheckFailAndRefresh() {
  // A stopped board neither refreshes, warns nor fails.
  if (moveSpeed <= 0) return;
  if (GetEndCellPosition().y > RefreshHight) {
    GGLog::Log(" GetEndCellPosition : createOneSceneTiles ");
    Battle::levelGenerate->createOneSceneTiles();
  }
  float top = GetFirstCellPosition().y;
  if (top > FailHight) {
    // The battle pauses, which stops the board; its movement stays registered for a revive.
    Battle::Instance->levelEnd(false);
  } else if (top > WarningHight) {
    // SEAM(EffectController): Battle::effectController->showWarningEff(0.6f);
  } else {
    // SEAM(EffectController): Battle::effectController->clearWarningEff();
  }
}

void MapController::applySpeed(float speed) {
  if (clearing_) speedAfterClear_ = speed;
  else moveSpeed = speed;
}

void MapController::endRapid() {
  speedStatus = SpeedStatus::Normal;
  applySpeed(BattleData::cfgDiff.scrollSpeed);
}

void MapController::slow(float time) {
  if (speedStatus == SpeedStatus::Normal) {
    speedStatus = SpeedStatus::Slow;
    applySpeed(currentSpeed() * 0.5f);
  }
  // SEAM(EffectController): Battle::effectController->showIceEff(1);
  Battle::gTimer->removeDelay(call<&MapController::recoverSpeed>());
  Battle::gTimer->addDelay(call<&MapController::recoverSpeed>(), time);
}

void MapController::recoverSpeed() {
  speedStatus = SpeedStatus::Normal;
  applySpeed(BattleData::cfgDiff.scrollSpeed);
  // SEAM(EffectController): Battle::effectController->clearIceEff();
}

void MapController::SetMoveSpeed(float speed) { applySpeed(speed); }

void MapController::addOneTile(const std::string& tileNumber) {
  int num = static_cast<int>(tileContainers.size());
  tileContainers.push_back(std::make_unique<TileContainer>(tileNumber, container.get(), num));
}

void MapController::setTileBlockPos() { Battle::gTimer->addDelay(call<&MapController::placeTileBlock>(), 0.05f); }

void MapController::placeTileBlock() {
  const RectTransform& grid = container->transform;
  tileBlock->transform.SetLocalPosition({0, grid.localPosition().y - grid.size().y, 0});
}

void MapController::checkFall(int num) {
  if (num < 0 || num >= static_cast<int>(tileContainers.size())) return;
  TileContainer* target = tileContainers[num].get();
  for (int k = num - PER_ROW_COUNT; k >= 0; k -= PER_ROW_COUNT) {
    TileContainer* above = tileContainers[k].get();
    if (above->isEmpty()) break;
    above->tile->fall(target);
    target = above;
  }
}

bool MapController::clearAllTiles() {
  if (clearing_) return false;
  clearing_ = true;
  speedAfterClear_ = moveSpeed;
  moveSpeed = 0;
  // The remaining cells keep their places while the others go.
  grid->SetEnabled(false);

  float y0 = tileContainers.empty() ? RefreshHight : tileContainers[0]->trans->transform.position().y;
  int rows = static_cast<int>(std::ceil((y0 - RefreshHight) / (CELL_SIZE.y + grid->spacing.y))) + 1;
  int sweptCells = PER_ROW_COUNT * rows;
  for (int i = 0; i < static_cast<int>(tileContainers.size()); ++i) {
    TileContainer* cell = tileContainers[i].get();
    if (cell->isEmpty() || !cell->tile->trans) {
      cell->trans->engine().Destroy(cell->trans.get());
      continue;
    }
    // The rows slide off to the right one after another; those below the refresh line go at once.
    int row = i / PER_ROW_COUNT;
    float seconds = i < sweptCells ? row * kSweepRowDelay + kSweepRowDelay : 0;
    Vec3 from = cell->tile->trans->transform.position();
    TileController* tile = cell->tile;
    Tween::Move(tile->trans.get(), {from.x + Screen::width, from.y, 0}, seconds)
        .SetEase(Ease::Linear)
        .OnComplete([tile, cell] {
          tile->destroy();
          if (cell->trans) cell->trans->engine().Destroy(cell->trans.get());
        });
  }
  Battle::gTimer->addDelay(call<&MapController::finishClear>(), rows * kSweepRowDelay + kSweepRowDelay);
  return true;
}

void MapController::finishClear() {
  grid->SetEnabled(true);
  for (auto& cell : tileContainers) sweptContainers_.push_back(std::move(cell));
  tileContainers.clear();
  placeBoard();
  // SEAM(LevelController): Battle::levelController->clearChooseTiles();
  // SEAM(StarFlyController): the stars in flight are cleared here.
  Battle::levelGenerate->createOneSceneTiles();
  // SEAM(EffectController): Battle::effectController->clearAllEffect();
  clearing_ = false;
  moveSpeed = speedAfterClear_;
}
