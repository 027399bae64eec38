#pragma once
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/affine.h"
#include "platform/base/vec.h"
#include "platform/physics/physics_material.h"
#include "platform/physics/physics_settings.h"
#include "platform/scene/engine_service.h"
#include "platform/scene/ref.h"

class Engine;
class RigidBody;
class SceneObject;
class BoxCollider;
class b2World;

// The one physics world of an engine, stepped at the physics stage of every frame with a fixed
// step: game time accumulates and whole steps are taken, at most maxSubSteps a frame. Each step
// moves static and kinematic bodies to their objects, steps the simulation, writes dynamic
// bodies back to their objects, then delivers the collision-begin reports of that step.
// No game code runs inside the simulation's own step: reports are gathered there and delivered
// after it, so whatever a listener changes (body types, enabling, destroying) lands between
// steps, where the simulation may be changed. It runs on defaults until Configure is called.
class PhysicsWorld : public EngineService {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Takes new settings. Bodies that exist are remade (keeping their velocities) when the scale
  // or the materials change, so their colliders pick up the new values.
  void Configure(const PhysicsSettings& settings);
  const PhysicsSettings& settings() const { return settings_; }

  void SetGravity(Vec2 worldUnitsPerSecondSquared);
  Vec2 gravity() const { return settings_.gravity; }
  // Applies to every collider at once, those already touching included.
  void SetVelocityThreshold(float worldUnitsPerSecond);
  float velocityThreshold() const { return settings_.velocityThreshold; }

  // The shared material of that name; "" is the default. Null when the settings name none such.
  std::shared_ptr<const PhysicsMaterial> FindMaterial(std::string_view name) const;

  // Takes one fixed step now, whatever the frame time (the frame's physics stage calls this).
  void Step();
  void RunStage(FrameStage stage) override;

  // Counts, for tests and benchmarks.
  std::size_t bodyCount() const;

 private:
  friend class RigidBody;
  friend class BoxCollider;
  class ContactRecorder;
  struct PendingReport {
    Ref<BoxCollider> a, b;
    Vec2 point;
    Vec2 normal;  // from a towards b
    Vec2 velocityA, velocityB;
  };

  b2World& world() { return *world_; }
  float pixelsPerMeter() const { return settings_.pixelsPerMeter; }
  // The world placement of an object, sharing its parent's between siblings: a board's cells
  // are synced one after another. Valid while bodies are synced, when no transform changes.
  Affine WorldMatrixOf(const SceneObject& object, float& degrees);
  void Register(RigidBody& body);
  void Unregister(RigidBody& body);
  void WriteBack();
  void DeliverReports();

  std::unique_ptr<b2World> world_;
  std::unique_ptr<ContactRecorder> recorder_;
  PhysicsSettings settings_;
  std::vector<std::shared_ptr<const PhysicsMaterial>> materials_;
  std::vector<RigidBody*> bodies_;
  std::vector<PendingReport> reports_;
  std::vector<PendingReport> delivering_;
  const SceneObject* cachedParent_ = nullptr;
  Affine cachedParentMatrix_;
  float cachedParentDegrees_ = 0;
  float accumulator_ = 0;
};
