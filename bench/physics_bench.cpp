// One physics step of a board: 300 static cells and 20 dynamic tiles dropping down their
// columns, as in play. Target: under 0.3 ms a step.
#include <benchmark/benchmark.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/engine.h"

namespace {
constexpr int kColumns = 20;
constexpr int kRows = 15;
constexpr float kPitch = 36;
constexpr float kTile = 34;  // a gap, so that column neighbours never touch

struct Board {
  Engine engine;
  PhysicsWorld& world = engine.service<PhysicsWorld>();
  SceneObject* board = engine.CreateObject("board");
  std::vector<SceneObject*> tiles;

  Board() {
    board->transform.sizeDelta = {kColumns * kPitch, 1280};
    for (int row = 0; row < kRows; ++row)
      for (int column = 0; column < kColumns; ++column) Add(column, row, BodyType::Static);
    for (int column = 0; column < kColumns; ++column)
      tiles.push_back(Add(column, kRows + 2 + column % 5, BodyType::Dynamic));
    world.Step();  // fields applied, shapes made
  }

  SceneObject* Add(int column, int row, BodyType type) {
    SceneObject* o = engine.CreateObject("cell", board);
    o->transform.sizeDelta = {kTile, kTile};
    o->transform.SetPosition({static_cast<float>(column) * kPitch, static_cast<float>(row) * kPitch, 0});
    auto* body = o->AddComponent<RigidBody>();
    body->bodyType = type;
    body->freezeX = true;
    body->freezeRotation = true;
    o->AddComponent<BoxCollider>();
    return o;
  }

  // Tiles that have landed are lifted back up by hand, so that some are always falling.
  void Refill() {
    for (SceneObject* t : tiles) {
      auto* body = t->GetComponent<RigidBody>();
      if (body->velocity().y > -1 && t->transform.position().y < (kRows + 1) * kPitch)
        t->transform.SetPosition({t->transform.position().x, (kRows + 6) * kPitch, 0});
    }
  }
};

void BM_StepWithTilesFalling(benchmark::State& state) {
  Board b;
  for (auto _ : state) {
    b.Refill();
    b.world.Step();
  }
  state.counters["bodies"] = static_cast<double>(b.world.bodyCount());
}
BENCHMARK(BM_StepWithTilesFalling)->Unit(benchmark::kMicrosecond);

void BM_StepSettled(benchmark::State& state) {
  Board b;
  for (int i = 0; i < 240; ++i) b.world.Step();  // everything lands and falls asleep
  for (auto _ : state) b.world.Step();
}
BENCHMARK(BM_StepSettled)->Unit(benchmark::kMicrosecond);

// The whole board moving every step: every static body is carried along.
void BM_StepWhileTheBoardScrolls(benchmark::State& state) {
  Board b;
  float y = 0;
  for (auto _ : state) {
    y += 0.5f;
    if (y > 200) y = 0;
    b.board->transform.anchoredPosition.y = y;
    b.Refill();
    b.world.Step();
  }
}
BENCHMARK(BM_StepWhileTheBoardScrolls)->Unit(benchmark::kMicrosecond);
}  // namespace
