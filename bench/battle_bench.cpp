// A level in play without drawing: the battle's timers, the rising board, the tiles' physics,
// tweens and layout, on a six-column board full of tiles. Targets: a frame with a few tiles
// falling under 0.3 ms and without allocation once warm; a batch of 10 rows of 6 generated and
// made under 2 ms. And the same full board drawn in software on a hidden 720 x 1280 window, as
// a headless run draws its screenshot: target 1.5 ms a frame (design.md: a 720 x 1280 frame of
// 78 sprites and a line of text costs about 1.3 ms) and no allocation once warm.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "battle/battle.h"
#include "battle/level_generate.h"
#include "battle/map_controller.h"
#include "battle/tile_container.h"
#include "battle/tile_controller.h"
#include "platform/app/application.h"
#include "platform/base/random.h"
#include "platform/ui/renderer.h"
#include "support/allocation_counter.h"
#include "support/headless_battle.h"

namespace {

constexpr float kFrame = HeadlessBattle::kFrame;
// Level 3 plays difficulty 3: six columns of four pictures.
constexpr int kLevel = 3;

// A fresh battle with a second batch below the first: a full board.
void FillBoard(HeadlessBattle& bench) {
  Battle::levelGenerate->createOneSceneTiles();
  bench.Frames(10);
  bench.boardStart = Battle::mapController->trans->transform.localPosition();
}

struct BattleBench : HeadlessBattle {
  BattleBench() : HeadlessBattle(kLevel) { FillBoard(*this); }

  void RestartFilled() {
    Restart();
    FillBoard(*this);
  }

  // Takes the tile out of a cell in the middle of the board, so the column above drops a cell.
  void DropColumn(int column) {
    MapController& board = *Battle::mapController;
    int row = 6 + Random::Range(0, 4);
    int num = row * MapController::PER_ROW_COUNT + column;
    TileContainer& cell = *board.tileContainers[num];
    if (cell.isEmpty()) return;
    cell.tile->destroy();
    cell.removeTile();
    board.checkFall(num);
  }
};

void BM_BattleFrameWithTilesFalling(benchmark::State& state) {
  BattleBench bench;
  long frames = 0, allocations = 0;
  for (auto _ : state) {
    // A column drops every third of a second; after 30 drops the board starts afresh, so that it
    // stays nearly full.
    if (frames % 20 == 0) bench.DropColumn(static_cast<int>(frames / 20 % MapController::PER_ROW_COUNT));
    if (frames % 600 == 599) {
      state.PauseTiming();
      bench.RestartFilled();
      state.ResumeTiming();
    }
    long before = AllocationCount();
    bench.engine.Frame(kFrame);
    allocations += AllocationCount() - before;
    ++frames;
  }
  if (Battle::Instance->isPause) state.SkipWithError("the level ended during the run");
  state.counters["cells"] = static_cast<double>(Battle::mapController->tileContainers.size());
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_BattleFrameWithTilesFalling)->Unit(benchmark::kMicrosecond);

// A frame with nothing falling and nothing dropped: what a waiting player costs.
void BM_BattleSteadyFrame(benchmark::State& state) {
  BattleBench bench;
  bench.Frames(300);
  long frames = 0, allocations = 0;
  for (auto _ : state) {
    if (frames % 1200 == 0) bench.Rewind();
    long before = AllocationCount();
    bench.engine.Frame(kFrame);
    allocations += AllocationCount() - before;
    ++frames;
  }
  state.counters["cells"] = static_cast<double>(Battle::mapController->tileContainers.size());
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_BattleSteadyFrame)->Unit(benchmark::kMicrosecond);

// One batch of ten rows made: numbers drawn, cells and tiles cloned, bodies set up. A fresh
// battle every few batches keeps the board at a playing size.
void BM_BatchOfTenRows(benchmark::State& state) {
  BattleBench bench;
  int batches = 0;
  for (auto _ : state) {
    Battle::levelGenerate->createOneSceneTiles();
    if (++batches % 8 == 0) {
      state.PauseTiming();
      Battle::Start(kLevel, kLevel);
      bench.engine.Frame(kFrame);
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_BatchOfTenRows)->Unit(benchmark::kMicrosecond);

// The full board of the frames above, steady, drawn and shown at the game's reference size.
void BM_BattleFrameDrawn720x1280(benchmark::State& state) {
  // The window comes first, so that the battle's engine is the current one.
  AppOptions options;
  options.headless = true;
  options.windowWidth = 720;
  options.windowHeight = 1280;
  Application window(options);
  if (!window.Open()) std::abort();
  BattleBench bench;
  bench.engine.service<Renderer>().SetTarget(window.renderer());
  bench.Frames(30);  // every picture rasterised at the size it is drawn, and settled
  long frames = 0, allocations = 0;
  for (auto _ : state) {
    if (frames % 1200 == 0) bench.Rewind();
    long before = AllocationCount();
    bench.engine.Frame(kFrame);
    window.Present();
    allocations += AllocationCount() - before;
    ++frames;
  }
  state.counters["meshes"] = bench.engine.service<Renderer>().stats().meshesDrawn;
  bench.engine.service<Renderer>().SetTarget(nullptr);
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_BattleFrameDrawn720x1280)->Unit(benchmark::kMillisecond);

}  // namespace
