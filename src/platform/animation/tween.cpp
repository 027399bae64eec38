#include "platform/animation/tween.h"

#include "platform/animation/tween_manager.h"
#include "platform/scene/engine.h"
#include "platform/system/log.h"
#include "platform/ui/fade_group.h"

namespace {
TweenManager& Manager() { return Engine::current().service<TweenManager>(); }

// A tween aimed at nothing is a mistake in the calling code: say which call it was.
template <class T>
bool HasTarget(const T* target, const char* call) {
  if (target && target->isAlive()) return true;
  Log::Error(Log::Format("Tween::{0}: no target (null or destroyed)", call));
  return false;
}
}  // namespace

TweenHandle Tween::Move(SceneObject* target, Vec3 worldTarget, float seconds) {
  return HasTarget(target, "Move") ? Manager().Move(*target, worldTarget, seconds) : TweenHandle();
}

TweenHandle Tween::LocalMove(SceneObject* target, Vec3 localTarget, float seconds) {
  return HasTarget(target, "LocalMove") ? Manager().LocalMove(*target, localTarget, seconds) : TweenHandle();
}

TweenHandle Tween::Scale(SceneObject* target, Vec3 localScale, float seconds) {
  return HasTarget(target, "Scale") ? Manager().Scale(*target, localScale, seconds) : TweenHandle();
}

TweenHandle Tween::Fade(FadeGroup* group, float alpha, float seconds) {
  return HasTarget(group, "Fade") ? Manager().Fade(*group, alpha, seconds) : TweenHandle();
}

void Tween::Kill(SceneObject* target, bool complete) {
  if (target) Manager().Kill(*target, complete);
}

void Tween::Kill(FadeGroup* target, bool complete) {
  if (target) Manager().Kill(*target, complete);
}

bool Tween::IsTweening(const SceneObject* target) { return target && Manager().IsTweening(*target); }

bool Tween::IsTweening(const FadeGroup* target) { return target && Manager().IsTweening(*target); }
