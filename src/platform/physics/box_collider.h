#pragma once
#include <memory>
#include <string>

#include "platform/base/vec.h"
#include "platform/scene/component.h"

class b2Fixture;
class RigidBody;
struct PhysicsMaterial;

// A box shape for the rigid body on the same object (a collider on an object without one does
// nothing). Size and offset are in the object's local units, scaled to world units by the
// object's scale when the shape is made. The shape is remade when a field changes.
class BoxCollider : public Component {
 public:
  Vec2 size{0, 0};       // zero takes the object's rectangle size
  Vec2 offset{0, 0};     // of the box's centre from the object's pivot
  std::string material;  // a material named in the physics settings; empty is the default

  // The material in use, shared with every collider that names it; null while there is no shape.
  const std::shared_ptr<const PhysicsMaterial>& sharedMaterial() const { return material_; }
  RigidBody* attachedBody() const { return body_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RigidBody;
  friend class PhysicsWorld;

  void CreateShape();
  void DestroyShape();
  bool needsShape() const;

  RigidBody* body_ = nullptr;
  b2Fixture* fixture_ = nullptr;
  std::shared_ptr<const PhysicsMaterial> material_;
  Vec2 appliedSize_, appliedOffset_;
  std::string appliedMaterial_;
};
