#pragma once
#include <any>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "ui/back_key_target.h"

class Button;
class Toggle;

// The pause panel over a paused battle: continue (or close), play the level again, leave for the
// start panel, and the player's music and sound switches. The battle panel's back button pauses
// the battle and opens it.
class StopPanel : public Component, public BackKeyTarget {
 public:
  // Set on the template.
  Ref<Button> closeBtn;
  Ref<Button> continueBtn;
  Ref<Button> RestartBtn;
  Ref<Button> HomeBtn;
  Ref<Toggle> MusicTg;
  Ref<Toggle> SoundTg;

  // The back key continues, as the continue button does.
  bool OnBackKey() override;

 protected:
  void Start() override;

 private:
  void BindSwitches();
  void OnClose(const std::string& name);
  void OnRestart(const std::string& name);
  void OnHome(const std::string& name);
  void close();
  // Leaving the battle, by either way: the panel goes first, and the start panel opens above
  // the board when the battle is left for good (a true value) rather than restarted.
  void exit(const std::any& a);
};
