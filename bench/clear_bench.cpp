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
#include "support/allocation_counter.h"
#include "support/headless_battle.h"

namespace {

constexpr float kFrame = HeadlessBattle::kFrame;
// Level 5 plays difficulty 5: six columns, one attachment per batch hopping every third choice.
constexpr int kLevel = 5;
constexpr int kStars = 30;
// Frames from a star's start to its take-off, and of its flight.
constexpr int kGrowFrames = 12;
constexpr int kFlyFrames = 30;

// Stars started all over the board, flying to the target bar, with the ice and the warning
// pulsing meanwhile. Each round launches 30 stars and times the frames of their flight and
// landing; the launches and growth are not timed.
void BM_FrameWithStarsInTheAir(benchmark::State& state) {
  HeadlessBattle bench(kLevel);
  MapController& board = *Battle::mapController;
  board.FailHight = 1e9f;      // the board never ends the level,
  board.WarningHight = -1e9f;  // and always warns
  Battle::effectController->showIceEff(1);
  Battle::effectController->showWarningEff(0.6f);
  auto launch = [&] {
    bench.Rewind();
    for (int i = 0; i < kStars; ++i) {
      const TileContainer& cell = *board.tileContainers[i * 2];
      Battle::starFlyController->createOneStar(cell.trans->transform.position(), board.CELL_SIZE * 1.3f, -1, {}, {});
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
  HeadlessBattle bench(kLevel);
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
      bench.Rewind();
      state.ResumeTiming();
    }
  }
  state.counters["cells"] = static_cast<double>(board.tileContainers.size());
}
BENCHMARK(BM_MoveAttachmentOverSixtyRows)->Unit(benchmark::kMicrosecond);

}  // namespace
