#pragma once
#include "platform/animation/tween_handle.h"
#include "platform/base/vec.h"

class FadeGroup;
class SceneObject;

// The tweens of the current engine, as game code starts them:
//   Tween::Scale(tile, Vec3::one() * 1.2f, 0.15f).OnComplete([tile] { ... });
// Every tween eases out-quad unless told otherwise and runs on Time::deltaTime. A tween whose
// target is destroyed ends quietly, without its callback. A null target logs one error line and
// gives an inactive handle.
class Tween {
 public:
  static TweenHandle Move(SceneObject* target, Vec3 worldTarget, float seconds);
  static TweenHandle LocalMove(SceneObject* target, Vec3 localTarget, float seconds);
  static TweenHandle Scale(SceneObject* target, Vec3 localScale, float seconds);
  static TweenHandle Fade(FadeGroup* group, float alpha, float seconds);
  // There and back: the scale swells by `peak` (added to it at the middle) and ends where it
  // started; the local position swings `swings` times to either side by up to `strength`,
  // dying away, and ends where it started. Both read where they start when they begin.
  static TweenHandle Punch(SceneObject* target, Vec3 peak, float seconds);
  static TweenHandle Shake(SceneObject* target, Vec3 strength, float seconds, int swings = 3);

  // Ends the target's tweens: left where they are with no callback, or, with `complete`, at
  // their end values with their callbacks run.
  static void Kill(SceneObject* target, bool complete = false);
  static void Kill(FadeGroup* target, bool complete = false);
  static bool IsTweening(const SceneObject* target);
  static bool IsTweening(const FadeGroup* target);
};
