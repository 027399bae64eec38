#pragma once

enum class EEventName : int {
  NONE = 0,
  DAY_PASSED = 1,
  // Leaving (true) or restarting (false) a battle, raised on the battle's own bus.
  BT_EXIT = 2,
};
