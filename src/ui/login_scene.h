#pragma once

class LoginScene {
 public:
  // Set once the player's record has loaded; the loading scene's start button waits for it.
  static inline bool endLoadDataFlag = false;
};
