#pragma once
#include "platform/base/vec.h"
#include "platform/scene/ref.h"

class SceneObject;
class RigidBody;
class BoxCollider;

// What a collision-begin report tells one of the two objects that started touching, in world
// units (pixels, y up). The references read empty if the other side is destroyed meanwhile.
struct Collision {
  Ref<SceneObject> other;
  Ref<RigidBody> otherBody;
  Ref<BoxCollider> collider;  // this object's collider that was touched
  Ref<BoxCollider> otherCollider;
  // This body's velocity minus the other's at the contact point, as they met: before the
  // contact pushed them apart, so its length is the impact speed.
  Vec2 relativeVelocity;
  Vec2 point;   // where they touch: the middle of the touching points
  Vec2 normal;  // unit vector from the other object towards this one
};
