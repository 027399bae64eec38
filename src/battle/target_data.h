#pragma once
#include "platform/scene/ref.h"

class SceneObject;
class Text;

// One level target: tiles of one number still to collect, and the row that shows them.
struct TargetData {
  int tileNum = 0;
  Ref<SceneObject> trans;  // the target's row
  int count = 0;           // tiles still to collect
  Ref<Text> com_tx_count;
};
