/*
 * Builds the world a battle test runs in and gives the tests ways to move it forward. SetUp puts
 * the global services in place first, then loads the tables and player record through them, then
 * creates the timer object and the canvas. Time passes only through Step, one fixed frame at a
 * time, and StartBattle runs four frames before handing over. TearDown leaves a battle that is
 * still running before it clears the shared canvas pointer.
 */
#include "battle_scene.h"

#include <filesystem>

#include "battle/battle.h"
#include "battle/map_controller.h"
#include "battle/tile_container.h"
#include "battle/tile_controller.h"
#include "core/e_event_name.h"
#include "core/g_timer.h"
#include "core/ggui.h"
#include "data/data_cfg.h"
#include "data/user_data_manager.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"

namespace {
// The application object's part of the frame: the global timer, which pumps the battle's.
class GlobalTimerPump : public Component {
 protected:
  void Update() override { GTimer::instance.Update(); }
};

const std::filesystem::path kAssets = TILERISE_SOURCE_ASSETS;
}  // namespace

void BattleScene::SetUp() {
  globals.CaptureLogOnly(log);
  globals.SetClock(clock);
  globals.SetPreferenceStore(store);
  globals.SetAssetRoot(kAssets);
  globals.Seed(kSeed);
  engine.ForceFixedDeltaTime(kFrame);
  engine.service<PhysicsWorld>().Configure(PhysicsSettings::LoadShipped());

  // The tables need the asset root and the player record needs the store, so both loads come after
  // the globals are set.
  DataCfg::instance.init();
  UserDataManager::instance.Get({});

  engine.CreateObject("GameManager")->AddComponent<GlobalTimerPump>();
  canvas = engine.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>();
  GGUI::canvas = canvas;
}

void BattleScene::TearDown() {
  // A test may have left its battle already, and eevent is null then, so the instance is checked
  // first.
  if (Battle::Instance) Battle::eevent->Execute(EEventName::BT_EXIT, true);
  GGUI::canvas = nullptr;
}

void BattleScene::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
}

bool BattleScene::StepUntil(const std::function<bool()>& done, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    Step();
  }
  // One more look after the last frame, so a condition met by frame `limit` itself still counts.
  return done();
}

void BattleScene::StartBattle(int level, int difficulty) {
  Battle::Start(level, difficulty);
  ASSERT_NE(Battle::Instance, nullptr);
  Step(4);
}

void BattleScene::StartBattle(int level, int difficulty, const std::function<void(cfbt_levelDifficulty&)>& tune) {
  cfbt_levelDifficulty& record = DataCfg::instance.cfbt_levelDifficultyDic.at(difficulty);
  const cfbt_levelDifficulty shipped = record;
  tune(record);
  Battle::Start(level, difficulty);
  // The table is shared by later battles, so the shipped record goes back before the ASSERT, which
  // may return early.
  record = shipped;
  ASSERT_NE(Battle::Instance, nullptr);
  Step(4);
}

void BattleScene::RemoveTile(int column, int row) {
  TileController* tile = Cell(column, row).tile;
  ASSERT_NE(tile, nullptr);
  tile->remove(-1);
  tile->onStarTakeOff();
}

MapController& BattleScene::Board() { return *Battle::mapController; }

int BattleScene::Columns() { return MapController::PER_ROW_COUNT; }

// Cells are stored row by row: with six columns, column 3 of row 2 is index 2 * 6 + 3 = 15.
TileContainer& BattleScene::Cell(int column, int row) { return *Board().tileContainers.at(row * Columns() + column); }
