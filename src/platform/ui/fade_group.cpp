/*
 * Answers how fade groups affect an object through one shared upward walk, which each query steers
 * by its visitor's result: true moves on to the next group, false ends the walk.
 */
#include "platform/ui/fade_group.h"

#include "platform/scene/component_fields.h"
#include "platform/scene/scene_object.h"

namespace {
// Walks the enabled groups from `object` upward, stopping after one that ignores its parents.
template <class F>
void ForEachGroup(const SceneObject& object, F&& visit) {
  for (const SceneObject* o = &object; o; o = o->parent()) {
    if (!o->holds(Component::Role::FadeGroup)) continue;
    for (const auto& c : o->components()) {
      if (c->role() != Component::Role::FadeGroup) continue;
      auto* g = static_cast<const FadeGroup*>(c.get());
      if (!g->isAlive() || !g->enabled()) continue;
      // Returning leaves both loops, so later groups on this same object are skipped too, not just
      // those on its ancestors.
      if (!visit(*g) || g->ignoreParentGroups) return;
    }
  }
}
}  // namespace

float FadeGroup::EffectiveAlpha(const SceneObject& object) {
  float a = 1;
  ForEachGroup(object, [&](const FadeGroup& g) {
    // Nested groups at 0.5 and 0.5 give 0.25; with no enabled group the result stays 1.
    a *= g.alpha;
    return true;
  });
  return a;
}

bool FadeGroup::AllowsRaycasts(const SceneObject& object) {
  bool allowed = true;
  // The assigned value is also the visitor's result, so the first group with the flag off ends the
  // walk and its false remains the answer.
  ForEachGroup(object, [&](const FadeGroup& g) { return allowed = g.blocksRaycasts; });
  return allowed;
}

bool FadeGroup::AllowsInteraction(const SceneObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const FadeGroup& g) { return allowed = g.interactable; });
  return allowed;
}

static const auto registered = ComponentRegistry::Define<FadeGroup>("FadeGroup")
                                   .field("alpha", &FadeGroup::alpha)
                                   .field("interactable", &FadeGroup::interactable)
                                   .field("blocksRaycasts", &FadeGroup::blocksRaycasts)
                                   .field("ignoreParentGroups", &FadeGroup::ignoreParentGroups);
