#pragma once
#include "platform/scene/component.h"

// The panel that ends a level, as the battle sees it: opened by name over the paused battle
// once the player record has taken the result, and told at once whether the level was won.
// The screens side builds it (EndPanel).
class LevelEndPanel : public Component {
 public:
  virtual void SetSucess(bool isSucess) = 0;
};
