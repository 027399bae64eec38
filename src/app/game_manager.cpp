#include "app/game_manager.h"

#include "core/event_tracker.h"
#include "core/g_timer.h"
#include "core/gg_log.h"
#include "data/data_cfg.h"
#include "data/db_login.h"
#include "data/user_data_manager.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/system/log.h"
#include "ui/login_scene.h"

void GameManager::Start() {
  if (!instance) {
    instance = Ref<GameManager>(this);
  } else if (instance.get() != this) {
    // A second copy of the first scene: the running application object stays in charge.
    sceneObject().Destroy();
    return;
  }
  sceneObject().engine().KeepAcrossScenes(&sceneObject());
  ::Log::enabled = false;
  GGLog::Log("nihao");
  GGLog::LogFormat("nihao {0}", 1);
  DataCfg::instance.init();  // first: the record's difficulty is mended to a record of the table
  DBLogin::loadData([] {
    if (LoginScene::instance) LoginScene::instance->endLoadDataFlag = true;
  });
  if (UserDataManager::instance.isNewDay) EventTracker::TrackEvent("LoginDaily_Firstday", "");
  EventTracker::TrackEvent("LoginDaily_Times", "");
}

void GameManager::Update() { GTimer::instance.Update(); }

// Runs before every other component so that the record and the tables are ready when the
// loading scene starts its music and opens the start panel.
static const auto registered = ComponentRegistry::Define<GameManager>("GameManager").order(-1000);
