#pragma once
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "ui/back_key_target.h"

class Button;
class Image;
class Text;

// The offer to revive a lost level: a three-second countdown and a button that revives for a
// rewarded advertisement, which sweeps the board and lets play go on. When the time runs out the
// end panel opens with the loss. The countdown counts frame time itself, so it runs while the
// battle is paused; it stands still while an advertisement is on its way.
class RevivePanel : public Component, public BackKeyTarget {
 public:
  Ref<Button> reviveBtn;
  Ref<Image> timeProgress;  // filled, full at the start and empty at the end
  Ref<Text> timeText;       // the whole seconds left

  // The back key lets the time run out now.
  bool OnBackKey() override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void TimeUp();
  void EndTimeToDo();
  void OnRevive(const std::string& name);
  void close();

  float endTime = 3;
  float passTime = 0;  // seconds left
  bool isTime = true;
};
