// Clearing tiles without drawing. Targets: a battle frame with 30 stars in the air and both
// overlays pulsing under 0.3 ms, without allocation once the star pool is warm; one hop pass of
// the attachments over a board of 60 rows under 20 µs.
#include <benchmark/benchmark.h>

#include "battle/battle.h"
#include "battle/effect_controller.h"
#include "battle/level_generate.h"
#include "battle/map_controller.h"
#include "battle/star_fly_controller.h"
#include "battle/tile_container.h"
#include "battle/tile_controller.h"
#include "core/e_event_name.h"
#include "core/g_timer.h"
#include "core/ggui.h"
#include "data/data_cfg.h"
#include "data/user_data_manager.h"
#include "platform/canvas.h"
#include "platform/canvas_scaler.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/memory_preference_store.h"
#include "platform/physics_settings.h"
#include "platform/physics_world.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "support/allocation_counter.h"

namespace {

constexpr float kFrame = 1.f / 60;
// Level 5 plays difficulty 5: six columns, one attachment per batch hopping every third choice.
constexpr int kLevel = 5;
constexpr int kStars = 30;
// Frames from a star's start to its take-off, and of its flight.
constexpr int kGrowFrames = 12;
constexpr int kFlyFrames = 30;

class GlobalTimerPump : public Component {
 protected:
  void Update() override { GTimer::instance.Update(); }
};

struct ClearBench {
  MemoryPreferenceStore store;
  Engine engine;
  Vec3 boardStart;

  ClearBench() {
    Log::enabled = false;
    PreferenceStore::SetCurrent(&store);
    Resources::instance().SetRoot(TILERISE_SOURCE_ASSETS);
    Random::Seed(7);
    engine.ForceFixedDeltaTime(kFrame);
    engine.service<PhysicsWorld>().Configure(PhysicsSettings::Load(Resources::instance().root() / "Settings/physics.json"));
    DataCfg::instance.init();
    UserDataManager::instance.Get({});
    engine.CreateObject("GameManager")->AddComponent<GlobalTimerPump>();
    SceneObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    GGUI::canvas = canvas;
    Battle::Start(kLevel, kLevel);
    Frames(120);
    boardStart = Battle::mapController->trans->transform.localPosition();
  }
  ~ClearBench() {
    if (Battle::Instance) Battle::eevent->Execute(EEventName::BT_EXIT, true);
    engine.Frame(kFrame);
    GGUI::canvas = nullptr;
    PreferenceStore::SetCurrent(nullptr);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Frame(kFrame);
  }
};

// Stars started all over the board, flying to the target bar, with the ice and the warning
// pulsing meanwhile. Each round launches 30 stars and times the frames of their flight and
// landing; the launches and growth are not timed.
void BM_FrameWithStarsInTheAir(benchmark::State& state) {
  ClearBench bench;
  MapController& board = *Battle::mapController;
  board.FailHight = 1e9f;    // the board never ends the level,
  board.WarningHight = -1e9f;  // and always warns
  Battle::effectController->showIceEff(1);
  Battle::effectController->showWarningEff(0.6f);
  auto launch = [&] {
    board.trans->transform.SetLocalPosition(bench.boardStart);
    for (int i = 0; i < kStars; ++i) {
      const TileContainer& cell = *board.tileContainers[i * 2];
      Battle::starFlyController->createOneStar(cell.trans->transform.position(), board.CELL_SIZE * 1.3f, {}, {});
    }
    bench.Frames(kGrowFrames + 1);
  };
  // One round first, so that the pool and everything the landings touch have grown.
  launch();
  bench.Frames(kFlyFrames + 2);
  long frames = 0, allocations = 0;
  int frameOfRound = kFlyFrames + 2;
  for (auto _ : state) {
    if (frameOfRound == kFlyFrames + 2) {
      state.PauseTiming();
      launch();
      frameOfRound = 0;
      state.ResumeTiming();
    }
    long before = AllocationCount();
    bench.engine.Frame(kFrame);
    allocations += AllocationCount() - before;
    ++frames;
    ++frameOfRound;
  }
  if (Battle::Instance->isPause) state.SkipWithError("the level ended during the run");
  const StarFlyController& stars = *Battle::starFlyController;
  state.counters["stars"] = static_cast<double>(stars.starsList.size() + stars.activeStarsList.size());
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameWithStarsInTheAir)->Unit(benchmark::kMicrosecond);

// One hop pass over 60 rows of six with the level's attachments (one per batch) and a few more,
// on every choice number in turn, so that some passes hop and others only look.
void BM_MoveAttachmentOverSixtyRows(benchmark::State& state) {
  ClearBench bench;
  for (int batch = 1; batch < 6; ++batch) Battle::levelGenerate->createOneSceneTiles();
  MapController& board = *Battle::mapController;
  for (int n = 7; n < static_cast<int>(board.tileContainers.size()); n += 29)
    if (!board.tileContainers[n]->isEmpty() && !board.tileContainers[n]->tile->tileAttach)
      board.tileContainers[n]->tile->addAttachment(3);
  bench.Frames(2);
  int choice = 0;
  for (auto _ : state) {
    board.MoveAttachment(++choice);
    if (choice % 64 == 0) {
      state.PauseTiming();
      bench.Frames(12);  // the glides end
      board.trans->transform.SetLocalPosition(bench.boardStart);
      state.ResumeTiming();
    }
  }
  state.counters["cells"] = static_cast<double>(board.tileContainers.size());
}
BENCHMARK(BM_MoveAttachmentOverSixtyRows)->Unit(benchmark::kMicrosecond);

}  // namespace
