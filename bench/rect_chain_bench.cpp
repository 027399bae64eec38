// Placing every object of a chain: what drawing a deep panel costs each frame. Each object's
// world matrix walks its chain once, so the whole pass grows with depth squared at worst, never
// with its cube; the counters show the cost per object and level.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/scene/engine.h"

namespace {

void PlaceEveryObjectOfAChain(benchmark::State& state) {
  const auto depth = static_cast<int>(state.range(0));
  Engine engine;
  SceneObject* root = engine.CreateObject("root");
  root->transform.sizeDelta = {300, 200};
  std::vector<SceneObject*> chain{root};
  for (int i = 1; i < depth; ++i) {
    SceneObject* next = engine.CreateObject("n", chain.back());
    next->transform.anchorMin = {0, 0};
    next->transform.anchorMax = {1, 1};
    next->transform.sizeDelta = {-1, -1};
    chain.push_back(next);
  }
  for (auto _ : state) {
    for (SceneObject* o : chain) benchmark::DoNotOptimize(o->transform.GetWorldCorners());
  }
  state.counters["per object and level"] = benchmark::Counter(
      double(state.iterations()) * depth * depth, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(PlaceEveryObjectOfAChain)->Arg(16)->Arg(64)->Arg(256);

}  // namespace
