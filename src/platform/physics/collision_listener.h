#pragma once

struct Collision;

// Implemented by a component that wants to hear when a collider on its object starts touching
// another. Reports come after the physics step, outside the physics engine, so a listener may
// change body types, disable or destroy objects; such changes apply before the next step.
class CollisionListener {
 public:
  virtual ~CollisionListener() = default;
  virtual void OnCollisionBegin(const Collision& collision) = 0;
};
