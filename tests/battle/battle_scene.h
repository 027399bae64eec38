#pragma once
// A headless battle: the engine on a fixed step with the global timer pumped every frame, the
// "Canvas" of the first scene, the shipped assets, tables and physics settings, a player record
// in a memory preference store, a fixed clock and a fixed seed. Each test starts its own battle.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/scene/engine.h"
#include "platform/system/memory_preference_store.h"
#include "platform/testing/capture_log_sink.h"
#include "platform/testing/fixed_clock.h"
#include "support/engine_globals_guard.h"

class MapController;
class cfbt_levelDifficulty;
class TileContainer;
class TileController;

class BattleScene : public testing::Test {
 protected:
  static constexpr float kFrame = 1.f / 60;
  static constexpr std::uint64_t kSeed = 20261223;

  void SetUp() override;
  void TearDown() override;

  // Frames of game time, as the player's device would run them.
  void Step(int frames = 1);
  void Seconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
  // Frames until `done` holds, at most `limit`; false if it never did.
  bool StepUntil(const std::function<bool()>& done, int limit = 600);

  // Starts a battle and runs a few frames, so that the first batch is laid out and its tile
  // block placed.
  void StartBattle(int level, int difficulty);
  // The same with the difficulty record changed for this battle only (targets, attachments...).
  void StartBattle(int level, int difficulty, const std::function<void(cfbt_levelDifficulty&)>& tune);
  // Clears the tile of a cell as a matched set does, up to the star's take-off.
  static void RemoveTile(int column, int row);

  static MapController& Board();
  static TileContainer& Cell(int column, int row);
  static int Columns();

  FixedClock clock{{2026, 12, 23, 10, 0, 0}};
  MemoryPreferenceStore store;
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  EngineGlobalsGuard globals;
  Engine engine;
  SceneObject* canvas = nullptr;
};
