// The tween stage with a thousand tweens running: its time per frame, and proof that a warm
// frame allocates nothing (every operator new in this program is counted).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/animation/tween.h"
#include "platform/animation/tween_manager.h"
#include "platform/scene/engine.h"
#include "platform/scene/time.h"
#include "platform/ui/fade_group.h"
#include "support/allocation_counter.h"

namespace {
constexpr int kTweens = 1000;
constexpr float kFrame = 1.f / 60;

// Ten boards of a hundred tiles, each board moved and scaled, like tiles under a grid.
std::vector<SceneObject*> MakeTiles(Engine& engine) {
  std::vector<SceneObject*> tiles;
  for (int b = 0; b < kTweens / 100; ++b) {
    SceneObject* board = engine.CreateObject("board");
    board->transform.SetLocalPosition({40.f * static_cast<float>(b), 300, 0});
    board->transform.localScale = {1.5f, 1.5f, 1};
    for (int i = 0; i < 100; ++i) {
      SceneObject* tile = engine.CreateObject("tile", board);
      tile->transform.SetLocalPosition({float(i % 10) * 70, float(i / 10) * 70, 0});
      tile->AddComponent<FadeGroup>();
      tiles.push_back(tile);
    }
  }
  return tiles;
}

// The four kinds in equal shares, so world moves (the dearest) are a quarter of the load.
void StartTween(SceneObject* tile, int kind, float seconds) {
  switch (kind % 4) {
    case 0: Tween::Move(tile, {500, 900, 0}, seconds); break;
    case 1: Tween::LocalMove(tile, {20, 40, 0}, seconds).SetEase(Ease::OutBack); break;
    case 2: Tween::Scale(tile, {1.2f, 1.2f, 1}, seconds).SetEase(Ease::InOutQuad); break;
    default: Tween::Fade(tile->GetComponent<FadeGroup>(), 0.f, seconds).SetEase(Ease::Linear); break;
  }
}

void ReportAllocations(benchmark::State& state, long before) {
  double perFrame = double(AllocationCount() - before) / double(state.iterations());
  state.counters["allocs/frame"] = perFrame;
  if (perFrame > 0) state.SkipWithError("a warm tween frame allocated");
}

// A thousand long tweens that keep running: the cost of updating them.
void BM_TweenStageThousandRunning(benchmark::State& state) {
  Engine engine;
  std::vector<SceneObject*> tiles = MakeTiles(engine);
  for (int i = 0; i < kTweens; ++i) StartTween(tiles[i], i, 1e9f);
  TweenManager& tweens = engine.service<TweenManager>();
  Time::deltaTime = kFrame;
  for (int i = 0; i < 10; ++i) tweens.RunStage(FrameStage::Tweens);
  long before = AllocationCount();
  for (auto _ : state) tweens.RunStage(FrameStage::Tweens);
  ReportAllocations(state, before);
  state.counters["tweens"] = double(tweens.activeCount());
}
BENCHMARK(BM_TweenStageThousandRunning)->Unit(benchmark::kMicrosecond);

// The same with every tween of one kind, to see what each costs: world moves walk the parent
// chain twice a frame, scale and fade only write a field.
void BM_TweenStageThousandOfOneKind(benchmark::State& state) {
  static const char* const kinds[] = {"move", "local move", "scale", "fade"};
  Engine engine;
  std::vector<SceneObject*> tiles = MakeTiles(engine);
  for (int i = 0; i < kTweens; ++i) StartTween(tiles[i], int(state.range(0)), 1e9f);
  TweenManager& tweens = engine.service<TweenManager>();
  Time::deltaTime = kFrame;
  tweens.RunStage(FrameStage::Tweens);
  long before = AllocationCount();
  for (auto _ : state) tweens.RunStage(FrameStage::Tweens);
  ReportAllocations(state, before);
  state.SetLabel(kinds[state.range(0)]);
}
BENCHMARK(BM_TweenStageThousandOfOneKind)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// A thousand short tweens whose callbacks start the next one on the same tile, so that about a
// third of them complete and restart every frame: the pool and the callbacks must be reused.
void BM_TweenStageThousandChaining(benchmark::State& state) {
  Engine engine;
  std::vector<SceneObject*> tiles = MakeTiles(engine);
  struct Chain {
    static void Next(SceneObject* tile, int kind) {
      StartTween(tile, kind, 3 * kFrame);
      // Two words of capture: small enough for std::function to keep without the heap.
      Tween::Scale(tile, {1, 1, 1}, 3 * kFrame).OnComplete([tile, kind] { Next(tile, kind + 1); });
    }
  };
  TweenManager& tweens = engine.service<TweenManager>();
  Time::deltaTime = kFrame;
  // Started over three frames, so that the completions spread evenly over the frames.
  for (int i = 0; i < kTweens / 2; ++i) {
    if (i % (kTweens / 6) == 0) tweens.RunStage(FrameStage::Tweens);
    Chain::Next(tiles[i], i);
  }
  for (int i = 0; i < 30; ++i) tweens.RunStage(FrameStage::Tweens);
  long before = AllocationCount();
  for (auto _ : state) tweens.RunStage(FrameStage::Tweens);
  ReportAllocations(state, before);
  state.counters["tweens"] = double(tweens.activeCount());
}
BENCHMARK(BM_TweenStageThousandChaining)->Unit(benchmark::kMicrosecond);

// The whole engine frame around the same thousand running tweens.
void BM_EngineFrameThousandTweens(benchmark::State& state) {
  Engine engine;
  std::vector<SceneObject*> tiles = MakeTiles(engine);
  for (int i = 0; i < kTweens; ++i) StartTween(tiles[i], i, 1e9f);
  for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
  long before = AllocationCount();
  for (auto _ : state) engine.Frame(kFrame);
  ReportAllocations(state, before);
}
BENCHMARK(BM_EngineFrameThousandTweens)->Unit(benchmark::kMicrosecond);
}  // namespace
