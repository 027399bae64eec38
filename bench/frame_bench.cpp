// One frame of a busy screen: 500 cells in ten six-column grids, each cell with a graphic and a
// small component that moves a little every frame. Target: a frame of update and layout under
// 0.2 ms, so that the game's own work has the rest of the frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/scene/engine.h"
#include "platform/scene/time.h"
#include "platform/ui/content_size_fit.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/input_service.h"
#include "platform/ui/layout_service.h"

namespace {

// Bobs its object a little, as an idle tile animation would.
class Bob : public Component {
 public:
  float phase = 0;

 protected:
  void Update() override {
    phase += Time::deltaTime * 3;
    if (phase > 6.2831853f) phase -= 6.2831853f;
    float s = 1 + 0.02f * std::sin(phase);
    transform().localScale = {s, s, 1};
  }
};

constexpr int kGrids = 10;
constexpr int kCellsPerGrid = 50;

struct Screen {
  Engine engine;
  std::vector<SceneObject*> grids;

  Screen() {
    engine.ForceFixedDeltaTime(1 / 60.f);
    SceneObject* canvas = engine.CreateObject("Canvas");
    canvas->transform.pivot = {0, 0};
    canvas->transform.sizeDelta = {720, 1280};
    for (int g = 0; g < kGrids; ++g) {
      SceneObject* grid = engine.CreateObject("grid" + std::to_string(g), canvas);
      grid->transform.anchorMin = grid->transform.anchorMax = {0, 1};
      grid->transform.pivot = {0, 1};
      grid->transform.sizeDelta = {720, 0};
      grid->transform.anchoredPosition = {0, static_cast<float>(-g) * 128.f};
      auto* layout = grid->AddComponent<GridLayout>();
      layout->columnCount = 6;
      layout->cellSize = {110, 10};
      layout->spacing = {8, 2};
      layout->padding = {.left = 6, .right = 6, .top = 4, .bottom = 4};
      grid->AddComponent<ContentSizeFit>();
      for (int c = 0; c < kCellsPerGrid; ++c) {
        SceneObject* cell = engine.CreateObject("cell", grid);
        cell->AddComponent<Graphic>();
        cell->AddComponent<Bob>()->phase = static_cast<float>(c);
      }
      grids.push_back(grid);
    }
    engine.service<InputService>();
    engine.Frame(1 / 60.f);
  }
};

void BM_FrameUpdateAndLayout(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) screen.engine.Frame(1 / 60.f);
  state.SetItemsProcessed(state.iterations() * kGrids * kCellsPerGrid);
}
BENCHMARK(BM_FrameUpdateAndLayout)->Unit(benchmark::kMicrosecond);

// Every frame one cell of one grid comes or goes, so that grid lays out all its cells again.
void BM_FrameWithOneGridChanging(benchmark::State& state) {
  Screen screen;
  int frame = 0;
  for (auto _ : state) {
    SceneObject* grid = screen.grids[frame % kGrids];
    SceneObject* cell = grid->child(0);
    cell->SetActive(!cell->activeSelf());
    screen.engine.Frame(1 / 60.f);
    ++frame;
  }
}
BENCHMARK(BM_FrameWithOneGridChanging)->Unit(benchmark::kMicrosecond);

// The raycast of one tap: to the first cell of the first grid, which lies under everything else
// in drawing order and so is reached last, and to empty space, where every cell is tried.
void BM_Raycast(benchmark::State& state) {
  Screen screen;
  InputService& input = screen.engine.service<InputService>();
  SceneObject* first = screen.grids.front()->child(0);
  Vec2 target = state.range(0) ? first->transform.TransformPoint(first->transform.rect().center()) : Vec2{710, 5};
  for (auto _ : state) benchmark::DoNotOptimize(input.Raycast(target));
}
BENCHMARK(BM_Raycast)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
