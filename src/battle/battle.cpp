#include "battle/battle.h"

#include <string>

#include "battle/battle_data.h"
#include "battle/battle_hud.h"
#include "battle/battle_utils.h"
#include "battle/effect_controller.h"
#include "battle/level_controller.h"
#include "battle/level_end_panel.h"
#include "battle/level_generate.h"
#include "battle/map_controller.h"
#include "battle/star_fly_controller.h"
#include "battle/target_controller.h"
#include "battle/tile_container.h"
#include "battle/tile_controller.h"
#include "core/event_tracker.h"
#include "core/gg_log.h"
#include "core/ggui.h"
#include "data/data_cfg.h"
#include "data/user_data.h"
#include "data/user_data_helper.h"
#include "platform/base/random.h"
#include "platform/scene/engine.h"
#include "platform/ui/renderer.h"

namespace {
const char* const kRootTemplate = "Prefabs/Battle/BattleRoot";
constexpr int kPictureSets = 5;
}  // namespace

// Defined here because the unique_ptr members need the complete controller types, which the header
// only declares.
Battle::~Battle() = default;

void Battle::Start(int level, int difficulty) {
  const auto& records = DataCfg::instance.cfbt_levelDifficultyDic;
  auto record = records.find(difficulty);
  if (record == records.end()) {
    GGLog::LogError("Json/cfbt_levelDifficulty: no record with id " + std::to_string(difficulty) +
                    ": the battle of level " + std::to_string(level) + " does not start");
    return;
  }
  // This check and the one above come before the exit below, so a refused start leaves a running
  // battle untouched.
  if (!GGUI::FindCanvas()) return;
  // One battle at a time: a start over a running battle leaves that one first, as a restart does.
  if (Instance) eevent->Execute(EEventName::BT_EXIT, false);

  EventTracker::TrackEvent("LevelStart", std::to_string(level));
  // These values must be in place before init, because LevelGenerate's constructor reads Level and
  // cfgDiff to fill the first batch.
  BattleData::Level = level;
  BattleData::Difficulty = difficulty;
  BattleData::cfgDiff = record->second;
  running_.reset(new Battle());
  Instance = running_.get();
  Instance->init();
  // The first level's guide is cloned last, so that it draws above the battle panel.
  if (level == 1) BattleUtils::GetSceneObject("lightingNode", GGUI::canvas.get(), "lightingNode");
}

void Battle::init() {
  BattleData::TileType = Random::Range(1, kPictureSets + 1);
  isPause = false;
  SceneObject* root = BattleUtils::GetSceneObject("BattleRoot", GGUI::canvas.get(), "BattleRoot");
  rootTrans = root;
  root->SetAsFirstSibling();  // beneath every panel

  eevent_ = std::make_unique<EEvent>();
  gTimer_ = std::make_unique<GTimer>();
  eevent = eevent_.get();
  gTimer = gTimer_.get();
  mapController_ = std::make_unique<MapController>();
  mapController = mapController_.get();
  levelGenerate_ = std::make_unique<LevelGenerate>();
  levelGenerate = levelGenerate_.get();
  levelController_ = std::make_unique<LevelController>();
  levelController = levelController_.get();
  SceneObject& target = BattleUtils::RequireChild(*root, "target", kRootTemplate);
  SceneObject& targetCells = BattleUtils::RequireChild(*root, "target/Container", kRootTemplate);
  targetController_ = std::make_unique<TargetController>(true, &target, &targetCells);
  targetController = targetController_.get();
  starFlyController_ = std::make_unique<StarFlyController>();
  starFlyController = starFlyController_.get();
  effectController_ =
      std::make_unique<EffectController>(&BattleUtils::RequireChild(*root, "maproot/eff", kRootTemplate));
  effectController = effectController_.get();
  preparePictures();
  SceneObject* hud = GGUI::AddPanel(UIName::BattlePanel);
  battlePanel = hud ? hud->GetComponent<BattleHud>() : nullptr;

  GTimer::instance.addUpdate(GTimer::tickAction::Bind(this, &Battle::Update));
  // The first handler of the exit, so it runs after every panel's own (newest runs first).
  eevent->Register(EEventName::BT_EXIT, EEvent::Handler::Bind(this, &Battle::exit));
}

// What the level may show is made as it opens, at the sizes it is drawn at, so that the frames of
// a picture's first row, or of its first clear, only draw.
void Battle::preparePictures() {
  Renderer* renderer = rootTrans->engine().findService<Renderer>();
  if (!renderer) return;
  for (const auto& cell : mapController->tileContainers) {
    if (!cell->tile || !cell->tile->trans) continue;
    cell->tile->preparePictures(*renderer, starFlyController->starPicture());
    return;
  }
}

void Battle::Update() {
  // Delays put on gTimer, such as a pending special's blast, wait out a pause because the timer is
  // not advanced.
  if (!isPause) gTimer->Update();
}

void Battle::levelEnd(bool isSucc) {
  if (isPause) return;
  effectController->clearIceEff();
  effectController->clearWarningEff();
  starFlyController->ClearActiveStars();
  isPause = true;
  UserDataHelper::LevelEnd(isSucc, BattleData::cfgDiff);
  OpenEndPanel(isSucc);
}

void Battle::OpenEndPanel(bool isSucc) {
  SceneObject* panel = GGUI::AddPanel(UIName::EndPanel);
  if (LevelEndPanel* end = panel ? panel->GetComponent<LevelEndPanel>() : nullptr) {
    end->SetSucess(isSucc);
    return;
  }
  if (panel) panel->Destroy();
  // Not at once: the level may have ended from inside the battle's own timer or board.
  auto next = [] {
    if (Instance) Instance->reStart();
  };
  if (Instance) GTimer::instance.addDelay(next, 0);
}

// The exit empties Instance, so the Start reached through StartNext does not raise BT_EXIT a
// second time. Without a player record the old battle is gone and none follows.
void Battle::reStart() {
  eevent->Execute(EEventName::BT_EXIT, false);
  StartNext();
}

void Battle::StartNext() {
  if (const UserData* data = UserDataHelper::data()) Start(data->levelNow, data->levelDifficulty);
}

void Battle::exit(const std::any&) {
  GTimer::instance.removeUpdate(GTimer::tickAction::Bind(this, &Battle::Update));
  // The level's pictures may go once they are no longer drawn.
  if (Renderer* renderer = rootTrans ? rootTrans->engine().findService<Renderer>() : nullptr)
    renderer->ReleasePrepared();
  if (rootTrans) rootTrans->Destroy();
  Instance = nullptr;
  eevent = nullptr;
  gTimer = nullptr;
  mapController = nullptr;
  levelGenerate = nullptr;
  levelController = nullptr;
  TargetController::clearTitlenumDic();
  targetController = nullptr;
  starFlyController->ClearActiveStars();
  starFlyController = nullptr;
  effectController->clearIceEff();
  effectController->clearWarningEff();
  effectController = nullptr;
  battlePanel = nullptr;
  retired_ = std::move(running_);
}
