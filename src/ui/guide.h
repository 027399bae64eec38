#pragma once
#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

class Button;
class SceneObject;
class Text;

// The first level's tutorial, in two steps. The board runs its rapid opening and stops; the
// first text tells the goal while the highlight frame sits over the level's targets; a tap moves
// the frame over three cells of the board's first row and shows the second text, the tap-three
// rule; a second tap ends the tutorial and sets the board going at its normal speed. It lives on
// the battle's "lightingNode" template, which the battle clones for level 1 only, and it goes
// with the battle if the player leaves or restarts before the end.
class Guide : public Component {
 public:
  // Set on the template.
  Ref<SceneObject> imgTrans;    // the highlight frame, moved and resized by the guide
  Ref<SceneObject> goContinue;  // the sign that a tap goes on, shown once taps count
  // The step texts, by step: each a label of its own, shown in its step only, so that every
  // text keeps the words its label was given (a translation included).
  std::vector<Ref<Text>> content;
  Ref<Button> nextBtn;  // takes the player's taps over the whole screen

  // Set by the guide.
  Ref<Text> text;  // the label of the step shown
  std::int32_t step = 0;
  bool canClickContinue = false;  // taps count once the board has stopped

  // The player's tap: nothing before the board has stopped, then the next step, then the end.
  void ClickNextStep();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowStep();
  // The frame takes the target area's size and place.
  void FrameTargets();
  // The frame covers three cells of the first row, centred on its second cell.
  void FrameFirstRow();
  void StopBoard();
  void OnTap(const std::string& name);
  // Where the guide is, for its error lines: "Guide on Canvas/lightingNode".
  std::string Place() const;
  void exit(const std::any& a);
};
