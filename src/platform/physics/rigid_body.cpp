/*
 * Keeps a Box2D body and its scene object in agreement. Enabling registers with the world, gathers
 * the object's colliders and creates the body. Around a step, SyncBeforeStep carries fields and
 * placement into the body, HoldFrozenAxes takes back sideways drift, and WriteBack carries the
 * result out to the transform. The applied members remember what Box2D was last told and the
 * synced members the placement last exchanged, so a difference shows what has changed since. Box2D
 * works in metres and radians, the scene in world units and degrees; values are converted as they
 * cross.
 */
#include "platform/physics/rigid_body.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/component_fields.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace {
// 180 / pi, so 90 degrees divided by it is about 1.5708 radians.
constexpr float kDegreesPerRadian = 57.29577951f;

// Dynamic shares the final return, so a value outside the enumerators also gives a dynamic body.
b2BodyType ToBox2D(BodyType type) {
  switch (type) {
    case BodyType::Static: return b2_staticBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Dynamic: break;
  }
  return b2_dynamicBody;
}
}  // namespace

Vec2 RigidBody::velocity() const {
  if (!body_) return {};
  b2Vec2 v = body_->GetLinearVelocity();
  return Vec2{v.x, v.y} * world_->pixelsPerMeter();
}

void RigidBody::SetVelocity(Vec2 v) {
  if (!body_) return;
  ApplyFields();  // a type changed just before must not swallow the new velocity
  if (freezeX) v.x = 0;
  float k = 1 / world_->pixelsPerMeter();
  body_->SetLinearVelocity({v.x * k, v.y * k});
}

void RigidBody::AddImpulse(Vec2 impulse) {
  if (!body_) return;
  // Brings the mass up to date first, as it decides the result: at 100 pixels per metre, an
  // impulse of 200 becomes 2, and a mass of 4 gains 0.5 m/s, or 50 world units per second.
  ApplyFields();
  if (freezeX) impulse.x = 0;
  float k = 1 / world_->pixelsPerMeter();
  body_->ApplyLinearImpulseToCenter({impulse.x * k, impulse.y * k}, true);
}

bool RigidBody::isAwake() const { return body_ && body_->IsAwake(); }

void RigidBody::OnEnable() {
  world_ = &sceneObject().engine().service<PhysicsWorld>();
  world_->Register(*this);
  // Colliders enabled before this body had none to join.
  for (const auto& c : sceneObject().components()) {
    auto* collider = dynamic_cast<BoxCollider*>(c.get());
    if (collider && collider->isAlive() && collider->isActiveAndEnabled()) Attach(*collider);
  }
  // Comes after the colliders have joined, because it walks colliders_ to make the shapes and then
  // sets the mass from them.
  CreateBody();
}

// The body goes first, while colliders_ still lists those that hold a fixture in it; then their
// pointers back to this component are cleared.
void RigidBody::OnDisable() {
  DestroyBody();
  for (BoxCollider* c : colliders_) c->body_ = nullptr;
  colliders_.clear();
  world_->Unregister(*this);
}

void RigidBody::CreateBody() {
  if (body_) return;
  float k = 1 / world_->pixelsPerMeter();
  RectTransform& t = transform();
  Vec2 at = t.position().xy();
  float degrees = t.rotation();
  BodyType type = bodyType;
  b2BodyDef def;
  def.type = ToBox2D(type);
  def.position = {at.x * k, at.y * k};
  def.angle = degrees / kDegreesPerRadian;
  def.fixedRotation = freezeRotation;
  def.bullet = continuous;
  def.linearDamping = drag;
  def.gravityScale = gravityScale;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  body_ = world_->world().CreateBody(&def);
  // Records what the definition held, so that the next ApplyFields finds no difference and leaves
  // the new body alone.
  appliedType_ = type;
  appliedFreezeRotation_ = freezeRotation;
  appliedContinuous_ = continuous;
  appliedDrag_ = drag;
  appliedGravityScale_ = gravityScale;
  syncedWorld_ = at;
  syncedDegrees_ = degrees;
  syncedAnchored_ = t.anchoredPosition;
  frozenWorldX_ = at.x;
  frozenBodyX_ = def.position.x;
  for (BoxCollider* c : colliders_) c->CreateShape();
  // Must follow the shapes: Box2D recomputes a body's mass as fixtures with density are added,
  // which would overwrite a mass set earlier.
  ApplyMass();
}

void RigidBody::DestroyBody() {
  if (!body_) return;
  // Box2D frees the fixtures together with their body, so the colliders must forget theirs here
  // and not destroy them again.
  for (BoxCollider* c : colliders_) {
    c->fixture_ = nullptr;
    c->material_.reset();
  }
  world_->world().DestroyBody(body_);
  body_ = nullptr;
}

void RigidBody::Attach(BoxCollider& collider) {
  // The search keeps a collider that joins twice from being listed twice.
  if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end()) colliders_.push_back(&collider);
  collider.body_ = this;
  collider.CreateShape();
}

void RigidBody::Detach(BoxCollider& collider) {
  collider.DestroyShape();
  std::erase(colliders_, &collider);
  collider.body_ = nullptr;
}

void RigidBody::ApplyFields() {
  if (!body_) return;
  BodyType type = bodyType;
  if (type != appliedType_) {
    body_->SetType(ToBox2D(type));
    appliedType_ = type;
    // SetType makes Box2D recompute the mass from the shapes, so ours has to be set again even if
    // the field is unchanged.
    massDirty_ = true;
    // The frozen column starts again from where the body is at the change of type.
    frozenBodyX_ = body_->GetPosition().x;
    frozenWorldX_ = frozenBodyX_ * world_->pixelsPerMeter();
  }
  if (freezeRotation != appliedFreezeRotation_) {
    body_->SetFixedRotation(freezeRotation);
    appliedFreezeRotation_ = freezeRotation;
    // SetFixedRotation also resets the mass data.
    massDirty_ = true;
  }
  if (continuous != appliedContinuous_) body_->SetBullet(appliedContinuous_ = continuous);
  if (drag != appliedDrag_) body_->SetLinearDamping(appliedDrag_ = drag);
  if (gravityScale != appliedGravityScale_) body_->SetGravityScale(appliedGravityScale_ = gravityScale);
  if (massDirty_ || mass != appliedMass_) ApplyMass();
}

void RigidBody::ApplyMass() {
  massDirty_ = false;
  appliedMass_ = mass;
  // Leaving with the flag cleared is fine for other types: a later change to dynamic sets
  // massDirty_ again.
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  // Shapes give the mass of a unit density; scale it, inertia alike, to the mass asked for.
  b2MassData data;
  body_->GetMassData(&data);
  float m = std::max(mass, 1e-4f);
  // Shapes of mass 6 with a wanted mass of 3 halve the inertia. Without shapes the mass may be 0,
  // and the test avoids dividing by it.
  if (data.mass > 0) data.I *= m / data.mass;
  data.mass = m;
  body_->SetMassData(&data);
}

// Needs an existing body and leaves its velocity as it is. The synced and frozen members are set
// to the new place, so the next comparison does not see the same move again.
void RigidBody::Teleport(Vec2 world, float degrees) {
  float k = 1 / world_->pixelsPerMeter();
  body_->SetTransform({world.x * k, world.y * k}, degrees / kDegreesPerRadian);
  syncedWorld_ = world;
  syncedDegrees_ = degrees;
  syncedAnchored_ = transform().anchoredPosition;
  frozenWorldX_ = world.x;
  frozenBodyX_ = world.x * k;
  if (appliedType_ == BodyType::Dynamic) {
    // A sleeping body is not simulated, so one put in mid-air would hang there.
    body_->SetAwake(true);
  } else {
    // Whatever rests on a moved board must notice that it moved.
    for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) e->other->SetAwake(true);
  }
}

void RigidBody::SyncBeforeStep() {
  for (BoxCollider* c : colliders_)
    if (c->needsShape()) {
      c->DestroyShape();
      c->CreateShape();
    }
  ApplyFields();
  RectTransform& t = transform();
  if (appliedType_ == BodyType::Dynamic) {
    // The simulation owns a dynamic body's place, unless game code has set its object's.
    if (t.anchoredPosition != syncedAnchored_) Teleport(t.position().xy(), t.rotation());
  } else {
    float degrees = 0;
    Affine m = world_->WorldMatrixOf(sceneObject(), degrees);
    Vec2 at{m.tx, m.ty};
    // World placement is compared here, so a moved parent counts too. An unchanged object skips
    // the call, which would wake the bodies touching it.
    if (at != syncedWorld_ || degrees != syncedDegrees_) Teleport(at, degrees);
  }
  if (freezeX && appliedType_ != BodyType::Static) {
    b2Vec2 v = body_->GetLinearVelocity();
    if (v.x != 0) body_->SetLinearVelocity({0, v.y});
  }
}

void RigidBody::HoldFrozenAxes() {
  if (!freezeX || !body_ || appliedType_ == BodyType::Static) return;
  // Contacts push sideways inside the solver; taking that back after every step keeps x exact.
  b2Vec2 p = body_->GetPosition();
  // Compared in metres, without a conversion that could round. A body frozen at 1.5 and pushed to
  // 1.503 returns to 1.5, keeping its height and angle.
  if (p.x != frozenBodyX_) body_->SetTransform({frozenBodyX_, p.y}, body_->GetAngle());
  b2Vec2 v = body_->GetLinearVelocity();
  if (v.x != 0) body_->SetLinearVelocity({0, v.y});
}

void RigidBody::WriteBack() {
  if (!body_ || appliedType_ == BodyType::Static) return;
  RectTransform& t = transform();
  // Moved by hand since the last exchange: the next step takes the object's word instead.
  if (t.anchoredPosition != syncedAnchored_) return;
  if (appliedType_ == BodyType::Kinematic && body_->GetLinearVelocity() == b2Vec2_zero &&
      body_->GetAngularVelocity() == 0)
    return;  // a kinematic body at rest follows its object
  b2Vec2 p = body_->GetPosition();
  float ppm = world_->pixelsPerMeter();
  // Going to metres and back could round x, so a frozen body uses the stored world value.
  Vec2 at{freezeX ? frozenWorldX_ : p.x * ppm, p.y * ppm};
  Vec3 now = t.position();
  if (now.xy() != at) t.SetPosition({at, now.z});
  if (!freezeRotation) {
    float degrees = body_->GetAngle() * kDegreesPerRadian;
    float have = t.rotation();
    // Adds only the difference, which leaves the parent's share alone: a body at 100 degrees with
    // its object at 90 adds 10 to the local rotation.
    if (have != degrees) t.localRotation += degrees - have;
    syncedDegrees_ = degrees;
  }
  // Read back rather than kept: the parent chain may round it, and the next sync compares it.
  syncedWorld_ = t.worldMatrix().Apply({0, 0});
  syncedAnchored_ = t.anchoredPosition;
}

static const auto registered = ComponentRegistry::Define<RigidBody>("RigidBody")
                                   .field("bodyType", &RigidBody::bodyType)
                                   .field("mass", &RigidBody::mass)
                                   .field("drag", &RigidBody::drag)
                                   .field("gravityScale", &RigidBody::gravityScale)
                                   .field("freezeX", &RigidBody::freezeX)
                                   .field("freezeRotation", &RigidBody::freezeRotation)
                                   .field("continuous", &RigidBody::continuous);
