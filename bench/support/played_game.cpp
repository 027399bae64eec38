/*
 * Builds a running game inside the calling process, steps it frame by frame and takes it down
 * again. The constructor resets the process-wide singletons and writes the player record, then
 * opens the application, its services and the main scene in that order. Options, an application or
 * a scene that fail there abort the program.
 */
#include "support/played_game.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/autoplay/autoplayer.h"
#include "app/game_services.h"
#include "battle/battle.h"
#include "core/e_event.h"
#include "core/e_event_name.h"
#include "core/g_timer.h"
#include "core/ggui.h"
#include "data/data_cfg.h"
#include "data/user_data.h"
#include "data/user_data_manager.h"
#include "platform/app/application.h"
#include "platform/resources/scene_loader.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

// The process id keeps programs running side by side apart; two games in one process would share
// the directory and the singletons, so one must be gone before the next.
PlayedGame::PlayedGame(const Options& options)
    : data_(std::filesystem::temp_directory_path() / ("tilerise-played-game-" + std::to_string(::getpid()))) {
  // Each game starts from the same tables, record and timers as a fresh run of the program.
  GTimer::instance.clear();
  EEvent::instance = EEvent();
  UserDataManager::instance.data.reset();
  UserDataManager::instance.OnValueChanged.Clear();
  DataCfg::instance = DataCfg();
  GGUI::canvas.reset();
  std::filesystem::remove_all(data_);
  std::filesystem::create_directories(data_);
  UserData record;
  record.gold = 100;
  record.daysSign = 1;
  record.levelNow = record.levelDifficulty = 14;
  // The temporary stream closes with this statement, so the file is complete before the
  // application gets its directory.
  std::ofstream(data_ / "prefs.json") << nlohmann::json{{UserData::KEY, record.ToJson()}}.dump();

  AppOptions appOptions;
  appOptions.headless = true;
  appOptions.windowWidth = options.width;
  appOptions.windowHeight = options.height;
  appOptions.fixedDeltaTime = kStep;
  appOptions.seed = 12;
  appOptions.dataDirectory = data_.string();
  appOptions.assetsDirectory = TILERISE_SOURCE_ASSETS;
  if (!GameServices::ApplyOptions(appOptions)) std::abort();
  app = std::make_unique<Application>(appOptions);
  if (!app->Open()) std::abort();
  app->SetDrawing(options.drawing);
  services_ = std::make_unique<GameServices>(*app);
  Engine& engine = app->engine();
  if (!SceneLoader::Load(engine, "Scenes/Main")) std::abort();
  if (!options.player) return;
  SceneObject* holder = engine.CreateObject("Autoplayer");
  engine.KeepAcrossScenes(holder);
  player = holder->AddComponent<Autoplayer>();
  AutoplayOptions autoplay;
  autoplay.skill = 0.8f;
  autoplay.acceptAds = false;
  Application* window = app.get();
  player->Begin(autoplay, 12, [window](const PointerEvent& e) { window->onPointer(e); });
}

PlayedGame::~PlayedGame() {
  // The level in play is left as the player leaves it, so that nothing of it outlives the
  // engine its objects belong to.
  if (Battle::Instance) Battle::eevent->Execute(EEventName::BT_EXIT, true);
  app->engine().Frame(kStep);
  // Built on *app, so released before it.
  services_.reset();
  app.reset();
  std::filesystem::remove_all(data_);
}

void PlayedGame::Frame() {
  app->Step(kStep);
  app->Present();
}

bool PlayedGame::PlayUntilALevel() {
  // At most 1200 frames, 20 s of game time, to wait for a level.
  for (int i = 0; i < 1200 && !Battle::Instance; ++i) Frame();
  // These 3 s run in either case; a level that ended during them gives false.
  for (int i = 0; i < 180; ++i) Frame();
  return Battle::Instance != nullptr;
}
