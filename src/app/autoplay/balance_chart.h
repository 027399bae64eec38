#pragma once
#include <map>

#include "data/cfbt_level_difficulty.h"
#include "platform/base/vec.h"

class BalanceSummary;
class Engine;
class SceneObject;

// The balance report's chart as a scene of the game's own widgets, for the renderer to draw:
// the win rate of every difficulty record as bars, one colour per skill, and the median time
// to the win or the loss as lines below it, against the difficulty id, the fixed run shaded.
class BalanceChart {
 public:
  // The chart's canvas, in canvas units; the window it is drawn in should have this shape.
  static constexpr Vec2 kSize{1200, 800};

  // Builds the chart's canvas at the scene's top level and returns it.
  static SceneObject* Build(Engine& engine, const BalanceSummary& summary,
                            const std::map<int, cfbt_levelDifficulty>& records);
};
