#pragma once
#include <functional>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "ui/back_key_target.h"

class Button;
class Text;

// A prompt over a paused battle: a text, accept and refuse, and a close button. Accepting or
// refusing closes it and runs the caller's action; only the close button resumes the battle by
// itself. Which of the four buttons show is the template's choice.
class TipPanel : public Component, public BackKeyTarget {
 public:
  Ref<Button> closeButton;
  Ref<Button> yesButton;
  Ref<Button> noButton;
  Ref<Button> watchButton;  // accepts, as yesButton does
  Ref<Text> contentText;

  // Call right after opening the panel; either action may be empty.
  void SetTip(const std::string& content, std::function<void()> yesCall, std::function<void()> noCall);
  // The back key does what the close button does.
  bool OnBackKey() override;

 protected:
  void Start() override;

 private:
  void OnCloseButtonClick(const std::string& name);
  void OnYesButtonClick();
  void OnNoButtonClick();
  void close();

  std::function<void()> noCallBack;
  std::function<void()> yesCallBack;
};
