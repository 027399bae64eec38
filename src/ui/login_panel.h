#pragma once
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

class Button;
class Text;

// The start panel: the level the player plays next and the button that starts its battle.
class LoginPanel : public Component {
 public:
  Ref<Button> startBtn;
  Ref<Text> LevelText;

 protected:
  void Start() override;

 private:
  void OnStart(const std::string& name);
};
