// How fast the game runs headless while the automatic player plays it: the game wired as main()
// wires it (the player's files, the local ad network, the event log), a stored record in the
// adaptive range, the player at skill 0.8 declining advertisements and going from level to level,
// a fixed step of 1/60 s. Reported as frames of game time per second of wall time
// (items_per_second) and as game seconds per wall second, without drawing (as
// tools/balance_report runs it) and with every frame drawn in software on a hidden 450 x 800
// window. Target (release build): without drawing, over 5000 game frames a second, so that a
// level of two minutes plays in under 1.5 s and the balance report's thousands of levels take
// minutes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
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

namespace {

constexpr float kStep = 1.f / 60;

// The game as main() starts it, with the player's files in a scratch data directory of its own
// that holds a record at difficulty 14, and the automatic player.
struct PlayedGame {
  std::filesystem::path data;
  std::unique_ptr<Application> app;
  std::unique_ptr<GameServices> services;
  Autoplayer* player = nullptr;

  explicit PlayedGame(bool drawing)
      : data(std::filesystem::temp_directory_path() / ("tilerise-autoplay-bench-" + std::to_string(::getpid()))) {
    // Each game starts from the same tables, record and timers as a fresh run of the program.
    GTimer::instance.clear();
    EEvent::instance = EEvent();
    UserDataManager::instance.data.reset();
    UserDataManager::instance.OnValueChanged.Clear();
    DataCfg::instance = DataCfg();
    GGUI::canvas.reset();
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    UserData record;
    record.gold = 100;
    record.daysSign = 1;
    record.levelNow = record.levelDifficulty = 14;
    std::ofstream(data / "prefs.json") << nlohmann::json{{UserData::KEY, record.ToJson()}}.dump();

    AppOptions options;
    options.headless = true;
    options.fixedDeltaTime = kStep;
    options.seed = 12;
    options.dataDirectory = data.string();
    options.assetsDirectory = TILERISE_SOURCE_ASSETS;
    if (!GameServices::ApplyOptions(options)) std::abort();
    app = std::make_unique<Application>(options);
    if (!app->Open()) std::abort();
    app->SetDrawing(drawing);
    services = std::make_unique<GameServices>(*app);
    Engine& engine = app->engine();
    if (!SceneLoader::Load(engine, "Scenes/Main")) std::abort();
    SceneObject* holder = engine.CreateObject("Autoplayer");
    engine.KeepAcrossScenes(holder);
    player = holder->AddComponent<Autoplayer>();
    AutoplayOptions autoplay;
    autoplay.skill = 0.8f;
    autoplay.acceptAds = false;
    Application* window = app.get();
    player->Begin(autoplay, 12, [window](const PointerEvent& e) { window->onPointer(e); });
  }
  ~PlayedGame() {
    // The level in play is left as the player leaves it, so that nothing of it outlives the
    // engine its objects belong to.
    if (Battle::Instance) Battle::eevent->Execute(EEventName::BT_EXIT, true);
    app->engine().Frame(kStep);
    services.reset();
    app.reset();
    std::filesystem::remove_all(data);
  }
  void Frame() {
    app->Step(kStep);
    app->Present();
  }
};

void Play(benchmark::State& state, bool drawing) {
  PlayedGame game(drawing);
  for (int i = 0; i < 60; ++i) game.Frame();  // the start panel, the tap on play, the first rows
  for (auto _ : state) game.Frame();
  state.SetItemsProcessed(state.iterations());
  state.counters["game s/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kStep, benchmark::Counter::kIsRate);
  state.counters["levels"] = game.player->levelsEnded();
}

void BM_AutoplayHeadlessWithoutDrawing(benchmark::State& state) { Play(state, false); }
BENCHMARK(BM_AutoplayHeadlessWithoutDrawing)->Unit(benchmark::kMicrosecond)->Iterations(36000);

void BM_AutoplayHeadlessDrawingEveryFrame(benchmark::State& state) { Play(state, true); }
BENCHMARK(BM_AutoplayHeadlessDrawingEveryFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
