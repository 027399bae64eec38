#include "battle/map_controller.h"

#include <algorithm>
#include <cmath>

#include "battle/battle.h"
#include "battle/battle_data.h"
#include "battle/battle_utils.h"
#include "battle/effect_controller.h"
#include "battle/level_controller.h"
#include "battle/level_generate.h"
#include "battle/tile_attachment.h"
#include "battle/tile_container.h"
#include "battle/tile_controller.h"
#include "battle/tile_physics_controller.h"
#include "core/gg_log.h"
#include "core/ggui.h"
#include "platform/animation/tween.h"
#include "platform/base/random.h"
#include "platform/scene/engine.h"
#include "platform/scene/screen.h"
#include "platform/scene/time.h"
#include "platform/ui/fade_group.h"
#include "platform/ui/grid_layout.h"

namespace {
const char* const kRootTemplate = "Prefabs/Battle/BattleRoot";
// A row of cells with their spacing spans this many canvas units.
constexpr float kRowWidth = 590;
// Rows of a sweep leave the board this much later than the row above them.
constexpr float kSweepRowDelay = 0.2f;
// Half-periods of the overlays' pulses, in seconds.
constexpr float kWarningPulse = 0.6f;
constexpr float kIcePulse = 1;
// How often the board looks at its last and topmost tiles, in seconds.
constexpr float kFailCheckSeconds = 0.1f;
// How far below the board's top, in cells, the fail line and the warning line sit.
constexpr float kFailLineCellsBelowTop = 0.6f;
constexpr float kWarningLineCellsBelowTop = 3;
// How long the tile block waits for the grid to lay out the rows of a new batch.
constexpr float kLayoutCatchUpSeconds = 0.05f;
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
  Battle::gTimer->addTick(call<&MapController::CheckFailAndRefresh>(), kFailCheckSeconds, -1);

  float s = canvasScale();
  FailHight = (h + BOTTOM_HEIGHT - kFailLineCellsBelowTop * CELL_SIZE.x) * s;
  WarningHight = (h + BOTTOM_HEIGHT - kWarningLineCellsBelowTop * CELL_SIZE.x) * s;
  RefreshHight = BOTTOM_HEIGHT;
}

MapController::~MapController() = default;

SceneObject* MapController::TakeTilePop() {
  while (!tilePops_.empty()) {
    Ref<SceneObject> pop = std::move(tilePops_.back());
    tilePops_.pop_back();
    if (!pop || pop->parent() != trans.get()) continue;
    // Over whatever came on the board since, as a new one would be, and as the template makes it.
    pop->SetAsLastSibling();
    pop->transform.localScale = Vec3::one();
    if (FadeGroup* fade = pop->GetComponent<FadeGroup>()) fade->alpha = 1;
    pop->SetActive(true);
    return pop.get();
  }
  return BattleUtils::GetSceneObject("TilePop", trans.get());
}

void MapController::PutBackTilePop(SceneObject& pop) {
  pop.SetActive(false);
  tilePops_.emplace_back(&pop);
}

float MapController::canvasScale() { return GGUI::canvas->transform.localScale.x; }

void MapController::placeBoard() { trans->transform.SetLocalPosition({0, -0.5f * mapBg->transform.rect().height, 0}); }

void MapController::resetGrid() {
  PER_ROW_COUNT = BattleData::cfgDiff.columnCount;
  grid->columnCount = PER_ROW_COUNT;
  float pitch = kRowWidth / static_cast<float>(PER_ROW_COUNT);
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

bool MapController::hasStandingTile() const {
  return std::any_of(tileContainers.begin(), tileContainers.end(), [](const auto& cell) { return !cell->isEmpty(); });
}

void MapController::CheckFailAndRefresh() {
  // A stopped board neither refreshes, warns nor fails.
  if (moveSpeed <= 0) return;
  // A board with no tile standing has no last tile to rise past the line: it is due its rows now.
  if (!hasStandingTile() || GetEndCellPosition().y > RefreshHight) {
    GGLog::Log(" GetEndCellPosition : createOneSceneTiles ");
    Battle::levelGenerate->createOneSceneTiles();
  }
  float top = GetFirstCellPosition().y;
  if (top > FailHight) {
    // The battle pauses, which stops the board; its movement stays registered for a revive.
    Battle::Instance->levelEnd(false);
  } else if (top > WarningHight) {
    Battle::effectController->showWarningEff(kWarningPulse);
  } else {
    Battle::effectController->clearWarningEff();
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
  Battle::effectController->showIceEff(kIcePulse);
  Battle::gTimer->removeDelay(call<&MapController::recoverSpeed>());
  Battle::gTimer->addDelay(call<&MapController::recoverSpeed>(), time);
}

void MapController::recoverSpeed() {
  speedStatus = SpeedStatus::Normal;
  applySpeed(BattleData::cfgDiff.scrollSpeed);
  Battle::effectController->clearIceEff();
}

void MapController::SetMoveSpeed(float speed) { applySpeed(speed); }

void MapController::addOneTile(const std::string& tileNumber) {
  int num = static_cast<int>(tileContainers.size());
  tileContainers.push_back(std::make_unique<TileContainer>(tileNumber, container.get(), num));
}

void MapController::setTileBlockPos() {
  Battle::gTimer->addDelay(call<&MapController::placeTileBlock>(), kLayoutCatchUpSeconds);
}

void MapController::placeTileBlock() {
  const RectTransform& cells = container->transform;
  tileBlock->transform.SetLocalPosition({0, cells.localPosition().y - cells.size().y, 0});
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

// Whatever is under way when the sweep starts is settled first, so that nothing of this board is
// left to act on the next one: the choices are dropped, the specials' glides and blasts finish at
// once, and the tiles whose stars have set out, or are about to, leave the board now. Every star
// made goes on and counts where it lands, as the player has earned it.
bool MapController::clearAllTiles() {
  if (clearing_) return false;
  clearing_ = true;
  speedAfterClear_ = moveSpeed;
  moveSpeed = 0;
  Battle::levelController->clearChooseTiles();
  Battle::levelController->finishSpecialsNow();
  // The remaining cells keep their places while the others go.
  grid->SetEnabled(false);

  float y0 = tileContainers.empty() ? RefreshHight : tileContainers[0]->trans->transform.position().y;
  int rows = static_cast<int>(std::ceil((y0 - RefreshHight) / (CELL_SIZE.y + grid->spacing.y))) + 1;
  int sweptCells = PER_ROW_COUNT * rows;
  for (int i = 0; i < static_cast<int>(tileContainers.size()); ++i) {
    TileContainer* cell = tileContainers[i].get();
    TileController* tile = cell->tile;
    if (!tile || !tile->trans || !tile->trans->activeSelf()) {
      // A hidden tile's star goes on without it: its take-off finds the tile gone.
      if (tile) tile->destroy();
      cell->trans->Destroy();
      continue;
    }
    // A tile falling into its cell is stopped there, so that it slides off with its row.
    tile->physicController->setStatic();
    // The rows slide off to the right one after another; those below the refresh line go at once.
    int row = i / PER_ROW_COUNT;
    float seconds = i < sweptCells ? static_cast<float>(row) * kSweepRowDelay + kSweepRowDelay : 0;
    Vec3 from = tile->trans->transform.position();
    Tween::Move(tile->trans.get(), {from.x + static_cast<float>(Screen::width), from.y, 0}, seconds)
        .SetEase(Ease::Linear)
        .OnComplete([tile, cell] {
          tile->destroy();
          if (cell->trans) cell->trans->Destroy();
        });
  }
  Battle::gTimer->addDelay(call<&MapController::finishClear>(),
                           static_cast<float>(rows) * kSweepRowDelay + kSweepRowDelay);
  return true;
}

void MapController::finishClear() {
  // Whatever of the old board is still in the grid goes now: the new batch must be all of it.
  for (auto& cell : tileContainers) {
    if (cell->tile) cell->tile->destroy();
    sweptContainers_.push_back(std::move(cell));
  }
  tileContainers.clear();
  for (int i = container->childCount() - 1; i >= 0; --i) container->child(i)->Destroy();
  grid->SetEnabled(true);
  placeBoard();
  Battle::levelGenerate->createOneSceneTiles();
  Battle::effectController->clearAllEffect();
  clearing_ = false;
  moveSpeed = speedAfterClear_;
}

void MapController::addSceneAttach(int sceneCount) {
  const cfbt_levelDifficulty& cfg = BattleData::cfgDiff;
  if (cfg.attachCount <= 0 || sceneCount <= 0) return;
  const int batches = static_cast<int>(tileContainers.size()) / sceneCount;
  std::vector<int> candidates(sceneCount);
  for (int i = 0; i < sceneCount; ++i) candidates[i] = sceneCount * (batches - 1) + i;
  // More attachments than cells asked for: every cell of the batch is tried once, no more.
  for (int placed = 0; placed < cfg.attachCount && !candidates.empty(); ++placed) {
    const int pick = Random::Range(0, static_cast<int>(candidates.size()));
    TileContainer* cell = tileContainers[candidates[pick]].get();
    if (!cell->isEmpty()) cell->tile->addAttachment(cfg.attachType);
    candidates.erase(candidates.begin() + pick);
  }
}

void MapController::MoveAttachment(int totalTimes) {
  const int cells = static_cast<int>(tileContainers.size());
  for (int n = 0; n < cells; ++n) {
    TileController* tile = tileContainers[n]->tile;
    if (!tile || !tile->tileAttach) continue;
    const TileAttachment& attach = *tile->tileAttach;
    if (attach.HasMoved || attach.StepType < 1 || totalTimes % attach.StepType != 0) continue;
    hopFrom(n);
  }
  for (const auto& cell : tileContainers)
    if (cell->tile && cell->tile->tileAttach) cell->tile->tileAttach->HasMoved = false;
}

bool MapController::hopFrom(int n) {
  const int cells = static_cast<int>(tileContainers.size());
  const int row = n / PER_ROW_COUNT;
  int candidates[4];
  int count = 0;
  if (n - 1 >= 0 && (n - 1) / PER_ROW_COUNT == row) candidates[count++] = n - 1;
  if (n + 1 < cells && (n + 1) / PER_ROW_COUNT == row) candidates[count++] = n + 1;
  candidates[count++] = n - PER_ROW_COUNT;
  candidates[count++] = n + PER_ROW_COUNT;
  while (count > 0) {
    const int pick = Random::Range(0, count);
    const int to = candidates[pick];
    candidates[pick] = candidates[--count];
    if (to < 0 || to >= cells) continue;
    TileController* target = tileContainers[to]->tile;
    if (!target || !target->trans || target->tileAttach) continue;
    TileController* from = tileContainers[n]->tile;
    TileAttachment* attach = from->tileAttach.get();
    attach->sceneObject().SetParent(container.get(), true);
    from->tileAttach = nullptr;
    target->tileAttach = attach;
    attach->HasMoved = true;
    attach->MoveToPosZero(target->trans.get());
    return true;
  }
  return false;
}
