/*
 * Runs a battle on a bare engine, without an application or window, for benchmarks to step frame
 * by frame. The constructor sets up the process-wide state first (preferences, assets, random
 * seed, tables, canvas) and then starts the level through Restart. As that state is shared, two of
 * these must not be alive at once.
 */
#include "support/headless_battle.h"

#include "battle/battle.h"
#include "battle/map_controller.h"
#include "core/e_event_name.h"
#include "core/g_timer.h"
#include "core/ggui.h"
#include "data/data_cfg.h"
#include "data/user_data_manager.h"
#include "platform/base/random.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/physics_world.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene_object.h"
#include "platform/system/log.h"
#include "platform/system/preference_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"

namespace {
// The application object's share of a frame: the global timer, which runs the battle's.
class GlobalTimerPump : public Component {
 protected:
  void Update() override { GTimer::instance.Update(); }
};

constexpr int kOpeningFrames = 120;
}  // namespace

HeadlessBattle::HeadlessBattle(int level) : level_(level) {
  Log::enabled = false;
  PreferenceStore::SetCurrent(&store);
  Resources::instance().SetRoot(TILERISE_SOURCE_ASSETS);
  Random::Seed(7);
  engine.ForceFixedDeltaTime(kFrame);
  engine.service<PhysicsWorld>().Configure(PhysicsSettings::LoadShipped());
  DataCfg::instance.init();
  UserDataManager::instance.Get({});
  engine.CreateObject("GameManager")->AddComponent<GlobalTimerPump>();
  SceneObject* canvas = engine.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>();
  GGUI::canvas = canvas;
  Restart();
}

// The exit event and one more frame run while the canvas and the store are still set. Both globals
// are then cleared, because the store is a member and is about to be destroyed.
HeadlessBattle::~HeadlessBattle() {
  if (Battle::Instance) Battle::eevent->Execute(EEventName::BT_EXIT, true);
  engine.Frame(kFrame);
  GGUI::canvas = nullptr;
  PreferenceStore::SetCurrent(nullptr);
}

void HeadlessBattle::Restart() {
  Battle::Start(level_, level_);
  Frames(kOpeningFrames);
  // Read after the opening frames, so Rewind returns the board to where play begins.
  boardStart = Battle::mapController->trans->transform.localPosition();
}

void HeadlessBattle::Frames(int count) {
  for (int i = 0; i < count; ++i) engine.Frame(kFrame);
}

// Moves the board alone; tiles, score and timers carry on as they are.
void HeadlessBattle::Rewind() const { Battle::mapController->trans->transform.SetLocalPosition(boardStart); }
