// The panels of a level, without drawing. Targets: a battle frame with the battle panel open and
// its score bar filling under 0.3 ms, like a bare battle frame, and without allocation once
// warm; the end panel opened (cloned, filled and laid out on its first frame) under 2 ms.
#include <benchmark/benchmark.h>

#include "battle/battle.h"
#include "battle/battle_data.h"
#include "battle/battle_hud.h"
#include "battle/level_end_panel.h"
#include "core/ggui.h"
#include "platform/scene/scene_object.h"
#include "support/allocation_counter.h"
#include "support/headless_battle.h"

namespace {

constexpr float kFrame = HeadlessBattle::kFrame;
constexpr int kLevel = 3;

// Ten points a frame: the bar fills, and the stars light one by one, over a level's maximum.
void BM_BattleFrameWithTheScoreBarFilling(benchmark::State& state) {
  HeadlessBattle bench(kLevel);
  BattleHud& hud = *Battle::battlePanel;
  long frames = 0, allocations = 0;
  for (auto _ : state) {
    if (frames % 600 == 0) bench.Rewind();
    if (hud.scoreNum >= BattleData::cfgDiff.maxScore) hud.addScore(-hud.scoreNum);
    long before = AllocationCount();
    hud.addScore(10);
    bench.engine.Frame(kFrame);
    allocations += AllocationCount() - before;
    ++frames;
  }
  if (Battle::Instance->isPause) state.SkipWithError("the level ended during the run");
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_BattleFrameWithTheScoreBarFilling)->Unit(benchmark::kMicrosecond);

// The end of a won level as the player sees it come: the panel cloned onto the canvas, filled by
// SetSucess, and its first frame (Start, layout). Each one is taken down before the next.
void BM_OpenTheEndPanel(benchmark::State& state) {
  HeadlessBattle bench(kLevel);
  for (auto _ : state) {
    SceneObject* panel = GGUI::AddPanel(UIName::EndPanel);
    panel->GetComponent<LevelEndPanel>()->SetSucess(true);
    bench.engine.Frame(kFrame);
    state.PauseTiming();
    panel->Destroy();
    bench.engine.Frame(kFrame);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenTheEndPanel)->Unit(benchmark::kMicrosecond);

}  // namespace
