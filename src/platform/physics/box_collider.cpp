#include "platform/physics/box_collider.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/component_fields.h"
#include "platform/scene/scene_object.h"
#include "platform/system/log.h"

void BoxCollider::OnEnable() {
  // A body that is not enabled yet picks its colliders up when it is.
  RigidBody* body = GetComponent<RigidBody>();
  if (body && body->isActiveAndEnabled() && body->world_) body->Attach(*this);
}

void BoxCollider::OnDisable() {
  if (body_) body_->Detach(*this);
}

bool BoxCollider::needsShape() const {
  return body_ && body_->body_ &&
         (!fixture_ || size != appliedSize_ || offset != appliedOffset_ || material != appliedMaterial_);
}

void BoxCollider::CreateShape() {
  if (!body_ || !body_->body_ || fixture_) return;
  PhysicsWorld& world = *body_->world_;
  float k = 1 / world.pixelsPerMeter();
  RectTransform& t = transform();
  Vec3 scale = t.lossyScale();
  Vec2 local = size == Vec2{} ? t.size() : size;
  Vec2 centre = t.rect().center() + offset;
  float hx = std::abs(local.x * scale.x) * 0.5f * k;
  float hy = std::abs(local.y * scale.y) * 0.5f * k;
  // Box2D wraps polygons in a thin skin; the core is made smaller by it so that boxes touch
  // where they are drawn instead of resting a pixel or two apart.
  float skin = b2_polygonRadius;
  b2PolygonShape shape;
  shape.SetAsBox(std::max(hx - skin, skin), std::max(hy - skin, skin), {centre.x * scale.x * k, centre.y * scale.y * k},
                 0);

  material_ = world.FindMaterial(material);
  if (!material_) {
    Log::Warning(
        Log::Format("BoxCollider on {0}: no physics material named \"{1}\" in the physics settings; "
                    "using the default",
                    objectName(), material));
    material_ = world.FindMaterial("");
  }
  b2FixtureDef def;
  def.shape = &shape;
  def.density = 1;  // the body scales it to its mass
  def.friction = material_->friction;
  def.restitution = material_->bounciness;
  def.restitutionThreshold = world.velocityThreshold() * k;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  fixture_ = body_->body_->CreateFixture(&def);
  appliedSize_ = size;
  appliedOffset_ = offset;
  appliedMaterial_ = material;
  body_->ApplyMass();
}

void BoxCollider::DestroyShape() {
  if (!fixture_) return;
  if (body_ && body_->body_) {
    body_->body_->DestroyFixture(fixture_);
    body_->ApplyMass();
  }
  fixture_ = nullptr;
  material_.reset();
}

static const auto registered = ComponentRegistry::Define<BoxCollider>("BoxCollider")
                                   .field("size", &BoxCollider::size)
                                   .field("offset", &BoxCollider::offset)
                                   .field("material", &BoxCollider::material);
