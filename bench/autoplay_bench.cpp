// How fast the game runs headless while the automatic player plays it: the game wired as main()
// wires it (the player's files, the local ad network, the event log), a stored record in the
// adaptive range, the player at skill 0.8 declining advertisements and going from level to level,
// a fixed step of 1/60 s. Reported as frames of game time per second of wall time
// (items_per_second) and as game seconds per wall second, without drawing (as
// tools/balance_report runs it) and with every frame drawn in software on a hidden 450 x 800
// and 720 x 1280 window (there also painted whole, every command afresh). Targets (release build): without drawing,
// over 5000 game frames a second, so that a level of two minutes plays in under 1.5 s and the balance report's
// thousands of levels take minutes; drawn at 720 x 1280, at least 400 frames a second.
#include <benchmark/benchmark.h>

#include "app/autoplay/autoplayer.h"
#include "platform/app/application.h"
#include "platform/scene/engine.h"
#include "platform/ui/renderer.h"
#include "support/allocation_counter.h"
#include "support/played_game.h"

namespace {

void Play(benchmark::State& state, const PlayedGame::Options& options, bool composesBackdrops = true) {
  PlayedGame game(options);
  game.app->engine().service<Renderer>().composesBackdrops = composesBackdrops;
  for (int i = 0; i < 60; ++i) game.Frame();  // the start panel, the tap on play, the first rows
  long before = AllocationCount();
  for (auto _ : state) game.Frame();
  state.SetItemsProcessed(state.iterations());
  state.counters["game s/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * PlayedGame::kStep, benchmark::Counter::kIsRate);
  state.counters["levels"] = game.player->levelsEnded();
  state.counters["allocs/frame"] =
      static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
}

void BM_AutoplayHeadlessWithoutDrawing(benchmark::State& state) { Play(state, {.drawing = false}); }
BENCHMARK(BM_AutoplayHeadlessWithoutDrawing)->Unit(benchmark::kMicrosecond)->Iterations(36000);

void BM_AutoplayHeadlessDrawingEveryFrame(benchmark::State& state) { Play(state, {.drawing = true}); }
BENCHMARK(BM_AutoplayHeadlessDrawingEveryFrame)->Unit(benchmark::kMicrosecond)->Iterations(3600);

void BM_AutoplayDrawnAt720x1280(benchmark::State& state) {
  Play(state, {.drawing = true, .width = 720, .height = 1280});
}
BENCHMARK(BM_AutoplayDrawnAt720x1280)->Unit(benchmark::kMicrosecond)->Iterations(3600);

// Every command painted afresh, without the backdrop composed under the board.
void BM_AutoplayDrawnAt720x1280PaintedWhole(benchmark::State& state) {
  Play(state, {.drawing = true, .width = 720, .height = 1280}, false);
}
BENCHMARK(BM_AutoplayDrawnAt720x1280PaintedWhole)->Unit(benchmark::kMicrosecond)->Iterations(3600);

}  // namespace
