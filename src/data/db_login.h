#pragma once

// Loads the player's record when the game starts.
class DBLogin {
 public:
  // Synchronous: the record is loaded, and the loading scene told so, when this returns.
  static void loadData();
  static void Logout();
};
