#pragma once
#include <cstddef>
#include <vector>

#include "platform/base/vec.h"
#include "platform/scene/component.h"

class b2Body;
class BoxCollider;
class PhysicsWorld;

// Written as integers in templates: 0 dynamic, 1 kinematic, 2 static.
enum class BodyType { Dynamic, Kinematic, Static };

// Puts its object into the physics world, with the box colliders on the same object as its
// shape. Static and kinematic bodies go where their object is; a dynamic body is moved by the
// simulation and moves its object, whatever the object's parent does. Setting a dynamic
// body's object somewhere by hand (its local position) puts the body there.
// The body exists while the component is active and enabled. The fields may be changed at any
// time: the world applies them before its next step, never in the middle of one.
class RigidBody : public Component {
 public:
  BodyType bodyType = BodyType::Dynamic;
  float mass = 1;  // kilograms
  float drag = 0;  // slows the body by this fraction of its speed per second, roughly
  float gravityScale = 1;
  // No sideways motion at all: the body's x stays exactly where its object was put, which is
  // what lets a tile drop straight down its column.
  bool freezeX = false;
  bool freezeRotation = false;
  // Swept against moving bodies too, not only against standing ones, so that a fast body never
  // sinks into or passes through another that stops in front of it (a tile landing on a tile
  // that has just landed itself).
  bool continuous = false;

  // World units per second; zero while there is no body.
  Vec2 velocity() const;
  void SetVelocity(Vec2 worldUnitsPerSecond);
  // Changes the velocity at once by impulse / mass; ignored by static and kinematic bodies.
  void AddImpulse(Vec2 impulse);
  bool isAwake() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class BoxCollider;

  void CreateBody();
  void DestroyBody();
  void Attach(BoxCollider& collider);
  void Detach(BoxCollider& collider);
  void ApplyFields();
  void ApplyMass();
  void Teleport(Vec2 world, float degrees);
  // Before a step: fields, colliders and the object's placement into the body.
  void SyncBeforeStep();
  // After a step: frozen axes held, the body's placement into the object.
  void HoldFrozenAxes();
  void WriteBack();

  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  std::size_t index_ = 0;  // in the world's list, for removal in constant time
  std::vector<BoxCollider*> colliders_;
  BodyType appliedType_ = BodyType::Dynamic;
  bool appliedFreezeRotation_ = false;
  bool appliedContinuous_ = false;
  float appliedMass_ = 0, appliedDrag_ = 0, appliedGravityScale_ = 1;
  bool massDirty_ = false;
  // The placement last exchanged with the object, to tell what moved it since.
  Vec2 syncedWorld_;
  float syncedDegrees_ = 0;
  Vec2 syncedAnchored_;
  float frozenWorldX_ = 0;  // the object's x while freezeX holds, exact in world units
  float frozenBodyX_ = 0;   // the same in the body's metres
};
