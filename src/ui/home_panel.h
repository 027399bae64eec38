#pragma once
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

class Button;

// The home scene's panel: a button that starts the player's next battle. No flow of the game
// enters the home scene.
class HomePanel : public Component {
 public:
  Ref<Button> startBtn;

 protected:
  void Start() override;

 private:
  void OnStart(const std::string& name);
};
