#pragma once
#include <string>

#include "platform/scene/component.h"

// The loading scene: the one scene the game runs in. When it starts, the music begins and the
// start panel opens; the application object has loaded the player record by then.
class LoginScene : public Component {
 public:
  static inline LoginScene* instance = nullptr;
  // The follow-on scene the loading scene names; no flow of the game loads it.
  std::string nextScene;
  // Set by the player-record loader once the record is ready; the start button waits for it.
  bool endLoadDataFlag = false;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
