/*
 * Forwards each tween call to the TweenManager of the engine its target lives in; no state is kept
 * here. The calls that start a tween first pass the target through HasTarget, and a null or
 * destroyed one ends in a log line and a default, inactive handle. Killing and querying test only
 * for null, and do so without logging.
 */
#include "platform/animation/tween.h"

#include "platform/animation/tween_manager.h"
#include "platform/scene/engine.h"
#include "platform/system/log.h"
#include "platform/ui/fade_group.h"

namespace {
// Each target's own engine runs its tweens.
TweenManager& Manager(const SceneObject& target) { return target.engine().service<TweenManager>(); }
// A fade group has no engine lookup of its own here, so it goes through the scene object it sits
// on.
TweenManager& Manager(const FadeGroup& target) { return Manager(target.sceneObject()); }

// A tween aimed at nothing is a mistake in the calling code: say which call it was.
template <class T>
bool HasTarget(const T* target, const char* call) {
  if (target && target->isAlive()) return true;
  Log::Error(Log::Format("Tween::{0}: no target (null or destroyed)", call));
  return false;
}
}  // namespace

// The target is dereferenced only on the true branch, after HasTarget has ruled out null; the
// other starting calls follow the same pattern.
TweenHandle Tween::Move(SceneObject* target, Vec3 worldTarget, float seconds) {
  return HasTarget(target, "Move") ? Manager(*target).Move(*target, worldTarget, seconds) : TweenHandle();
}

TweenHandle Tween::LocalMove(SceneObject* target, Vec3 localTarget, float seconds) {
  return HasTarget(target, "LocalMove") ? Manager(*target).LocalMove(*target, localTarget, seconds) : TweenHandle();
}

TweenHandle Tween::Scale(SceneObject* target, Vec3 localScale, float seconds) {
  return HasTarget(target, "Scale") ? Manager(*target).Scale(*target, localScale, seconds) : TweenHandle();
}

TweenHandle Tween::Fade(FadeGroup* group, float alpha, float seconds) {
  return HasTarget(group, "Fade") ? Manager(*group).Fade(*group, alpha, seconds) : TweenHandle();
}

TweenHandle Tween::Punch(SceneObject* target, Vec3 peak, float seconds) {
  return HasTarget(target, "Punch") ? Manager(*target).Punch(*target, peak, seconds) : TweenHandle();
}

// Passes `swings` on as given; the manager limits it to 1 through 255.
TweenHandle Tween::Shake(SceneObject* target, Vec3 strength, float seconds, int swings) {
  return HasTarget(target, "Shake") ? Manager(*target).Shake(*target, strength, seconds, swings) : TweenHandle();
}

void Tween::Kill(SceneObject* target, bool complete) {
  if (target) Manager(*target).Kill(*target, complete);
}

void Tween::Kill(FadeGroup* target, bool complete) {
  if (target) Manager(*target).Kill(*target, complete);
}

// Null reads as not tweening.
bool Tween::IsTweening(const SceneObject* target) { return target && Manager(*target).IsTweening(*target); }

bool Tween::IsTweening(const FadeGroup* target) { return target && Manager(*target).IsTweening(*target); }
