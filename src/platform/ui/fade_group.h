#pragma once
#include "platform/scene/component.h"

class SceneObject;

// Fades a subtree: its alpha multiplies every graphic below it; it can stop the subtree from
// taking pointer hits (blocksRaycasts off) or from being interactable.
class FadeGroup : public Component {
 public:
  FadeGroup() : Component(Role::FadeGroup) {}

  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  // Stops the walk up: groups above this one no longer apply.
  bool ignoreParentGroups = false;

  // The product of the alphas of the enabled groups on `object` and above it.
  static float EffectiveAlpha(const SceneObject& object);
  // False when an enabled group on `object` or above it has blocksRaycasts off.
  static bool AllowsRaycasts(const SceneObject& object);
  // False when an enabled group on `object` or above it is not interactable.
  static bool AllowsInteraction(const SceneObject& object);
};
