#pragma once
#include "platform/base/vec.h"
#include "platform/scene/engine.h"
#include "platform/system/memory_preference_store.h"

// A level in play with no window and no drawing: the shipped assets, tables and physics
// settings, a first-run player record in memory, a canvas, and the global timer pumped every
// frame as the application object does. The engine log is off.
class HeadlessBattle {
 public:
  static constexpr float kFrame = 1.f / 60;

  // Plays `level` at the difficulty of the same number.
  explicit HeadlessBattle(int level);
  ~HeadlessBattle();

  // A fresh battle past its rapid opening; boardStart is where its board then stands.
  void Restart();
  void Frames(int count);
  // Puts the board back at boardStart, so that a long run never reaches the fail line.
  void Rewind() const;

  MemoryPreferenceStore store;
  Engine engine;
  Vec3 boardStart;

 private:
  int level_;
};
