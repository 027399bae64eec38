#pragma once
#include "core/callback.h"

// Loads the player's record when the game starts.
class DBLogin {
 public:
  // Synchronous: the record is loaded, and `loaded` has been called, when this returns. The
  // caller says who waits for the record (the loading scene), since the record knows no screens.
  static void loadData(const Callback<>& loaded);
};
