#pragma once
#include "platform/base/vec.h"
#include "platform/scene/ref.h"

class FadeGroup;
class SceneObject;
class SkeletalAnimation;

// The battle's effects: the ice overlay that pulses while frost slows the board, the warning
// overlay that pulses while the top row is near the fail line, and the blast where a special
// goes off. Others decide when; this only shows them.
class EffectController {
 public:
  // Takes the effects node with its children "iceEff", "warningEff" and "blast"; both overlays
  // start invisible.
  explicit EffectController(SceneObject* trans);

  Ref<FadeGroup> iceCg;
  Ref<FadeGroup> warningCg;
  Ref<SkeletalAnimation> skeletonBlast;

  // Starts the overlay pulsing, up and down in `dt` seconds each way; a pulse that runs already
  // keeps its phase and pace.
  void showIceEff(float dt);
  void showWarningEff(float dt);
  // Stops the pulse and hides the overlay at once.
  void clearIceEff();
  void clearWarningEff();
  void clearAllEffect();
  // Plays "blast_<index>" once at world position `pos`; a blast still playing is moved and
  // restarted.
  void showBlastEff(int index, Vec3 pos);

 private:
  static void startPulse(FadeGroup* cg, float tm);
  static void stopPulse(FadeGroup* cg);
  static void show(FadeGroup* cg, float tm);
  static void hide(FadeGroup* cg, float tm);
  static bool isShowing(const FadeGroup* cg);

  bool blastHandled_ = false;
};
