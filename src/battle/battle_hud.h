#pragma once
#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

class SceneObject;

// The panel over the board as the battle sees it: the score that each cleared set adds to, the
// stars earned, and where the stars of a set with no target fly. The screens side builds it
// (BattlePanel); the battle opens it by name and keeps it in Battle::battlePanel.
class BattleHud : public Component {
 public:
  std::int32_t starNum = 0;   // stars earned so far, 0 to 3
  std::int32_t scoreNum = 0;  // 0 to the level's maximum score
  // Where the stars of a set with no target to fly to go; set on the template.
  Ref<SceneObject> starPos;

  // Adds to the score, kept between 0 and the level's maximum, and shows it.
  virtual void addScore(std::int32_t score) = 0;
};
