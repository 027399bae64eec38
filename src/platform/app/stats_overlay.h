#pragma once
#include "platform/scene/ref.h"

class Engine;
class FrameStats;
class SceneObject;
class Text;

// The frame figures of --stats shown live over the game (F3): a dark box with the report's text
// in the top-left corner, on a canvas of its own kept across scenes and drawn after the game's,
// so it lies over every panel. It takes no taps. It is made the first time it is shown, so a run
// that never shows it carries none of it, and while hidden it is an inactive object that costs
// the frame nothing.
class StatsOverlay {
 public:
  explicit StatsOverlay(Engine& engine) : engine_(engine) {}

  void Toggle();
  bool shown() const;
  // Writes the figures afresh now and then while shown: text is rasterised again each time it
  // changes, and figures that change every frame cannot be read anyway.
  void Refresh(const FrameStats& stats, double nowSeconds);

 private:
  static constexpr double kRefreshSeconds = 0.5;
  void Make();

  Engine& engine_;
  Ref<SceneObject> root_;
  Ref<Text> text_;
  double nextRefresh_ = 0;
};
