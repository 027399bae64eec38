#include "platform/physics/physics_world.h"

#include <box2d/box2d.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/collision_listener.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/time.h"

// Box2D calls this from inside its step, where the world is locked: it only writes down what
// touched, in world units, for delivery once the step is over.
class PhysicsWorld::ContactRecorder : public b2ContactListener {
 public:
  explicit ContactRecorder(PhysicsWorld& world) : world_(world) {}

  void BeginContact(b2Contact* contact) override {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    auto* a = reinterpret_cast<BoxCollider*>(fa->GetUserData().pointer);
    auto* b = reinterpret_cast<BoxCollider*>(fb->GetUserData().pointer);
    int points = contact->GetManifold()->pointCount;
    if (!a || !b || points == 0) return;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    b2Vec2 at = points == 2 ? 0.5f * (manifold.points[0] + manifold.points[1]) : manifold.points[0];
    // Read before the solver runs, so these are the velocities the bodies met with.
    b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(at);
    b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(at);
    float ppm = world_.pixelsPerMeter();
    world_.reports_.push_back({a,
                               b,
                               {at.x * ppm, at.y * ppm},
                               {manifold.normal.x, manifold.normal.y},
                               {va.x * ppm, va.y * ppm},
                               {vb.x * ppm, vb.y * ppm}});
  }

 private:
  PhysicsWorld& world_;
};

namespace {
void Notify(BoxCollider& self, const Collision& collision) {
  if (!self.isActiveAndEnabled()) return;
  SceneObject& object = self.sceneObject();
  // A listener may add components, or destroy the object (whose components then read dead).
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    Component* component = object.components()[i].get();
    if (!component->isAlive() || !component->isActiveAndEnabled()) continue;
    if (auto* listener = dynamic_cast<CollisionListener*>(component)) listener->OnCollisionBegin(collision);
  }
}

Collision Describe(BoxCollider* self, BoxCollider* other, Vec2 point, Vec2 normal, Vec2 velocity, Vec2 otherVelocity) {
  Collision c;
  c.collider = self;
  if (other) {
    c.other = &other->sceneObject();
    c.otherBody = other->attachedBody();
    c.otherCollider = other;
  }
  c.relativeVelocity = velocity - otherVelocity;
  c.point = point;
  c.normal = normal;
  return c;
}
}  // namespace

PhysicsWorld::PhysicsWorld(Engine&)
    : world_(std::make_unique<b2World>(b2Vec2(0, 0))), recorder_(std::make_unique<ContactRecorder>(*this)) {
  world_->SetContactListener(recorder_.get());
  SetGravity(settings_.gravity);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Configure(const PhysicsSettings& settings) {
  bool remake = settings.pixelsPerMeter != settings_.pixelsPerMeter || settings.materials != settings_.materials;
  // Motion is kept in world units, read before the scale changes.
  struct Motion {
    Vec2 velocity;
    float spin;
  };
  std::vector<Motion> motion;
  if (remake) {
    for (RigidBody* body : bodies_) {
      motion.push_back({body->velocity(), body->body_ ? body->body_->GetAngularVelocity() : 0});
      body->DestroyBody();
    }
  }
  settings_ = settings;
  materials_.clear();
  for (const PhysicsMaterial& m : settings_.materials) materials_.push_back(std::make_shared<const PhysicsMaterial>(m));
  SetGravity(settings_.gravity);
  SetVelocityThreshold(settings_.velocityThreshold);
  if (remake) {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
      RigidBody& body = *bodies_[i];
      body.CreateBody();
      body.SetVelocity(motion[i].velocity);
      body.body_->SetAngularVelocity(motion[i].spin);
    }
  }
}

void PhysicsWorld::SetGravity(Vec2 g) {
  settings_.gravity = g;
  world_->SetGravity({g.x / pixelsPerMeter(), g.y / pixelsPerMeter()});
}

void PhysicsWorld::SetVelocityThreshold(float worldUnitsPerSecond) {
  settings_.velocityThreshold = worldUnitsPerSecond;
  float threshold = worldUnitsPerSecond / pixelsPerMeter();
  for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext())
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->SetRestitutionThreshold(threshold);
  // Contacts copy the threshold when they are made; those that exist already take it again.
  for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) c->ResetRestitutionThreshold();
}

std::shared_ptr<const PhysicsMaterial> PhysicsWorld::FindMaterial(std::string_view name) const {
  std::string_view wanted = name.empty() ? std::string_view("Default") : name;
  for (const auto& m : materials_)
    if (m->name == wanted) return m;
  return wanted == "Default" ? PhysicsMaterial::fallback() : nullptr;
}

void PhysicsWorld::RunStage(FrameStage stage) {
  if (stage != FrameStage::Physics) return;
  accumulator_ += Time::deltaTime;
  float step = settings_.fixedTimeStep;
  int taken = 0;
  // A hair of slack, so that a frame of exactly one step is never a rounding error short of it.
  while (accumulator_ >= step * 0.999f) {
    if (taken == settings_.maxSubSteps) {
      accumulator_ = 0;  // fall behind rather than spend ever longer frames catching up
      break;
    }
    accumulator_ -= step;
    Step();
    ++taken;
  }
  // Parents may have moved since the last step; dynamic bodies stay where physics put them.
  if (taken == 0) WriteBack();
}

void PhysicsWorld::Step() {
  cachedParent_ = nullptr;
  {
    // Bodies are placed from their objects here, and no object moves until the step is over.
    RectTransform::HoldStill still;
    for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->SyncBeforeStep();
  }
  world_->Step(settings_.fixedTimeStep, settings_.velocityIterations, settings_.positionIterations);
  for (RigidBody* body : bodies_) body->HoldFrozenAxes();
  WriteBack();
  DeliverReports();
}

Affine PhysicsWorld::WorldMatrixOf(const SceneObject& object, float& degrees) {
  const SceneObject* parent = object.parent();
  if (!parent) {
    degrees = object.transform.localRotation;
    return object.transform.localMatrix();
  }
  if (parent != cachedParent_) {
    cachedParent_ = parent;
    cachedParentMatrix_ = parent->transform.worldMatrix();
    cachedParentDegrees_ = parent->transform.rotation();
  }
  degrees = cachedParentDegrees_ + object.transform.localRotation;
  return cachedParentMatrix_ * object.transform.localMatrix();
}

void PhysicsWorld::WriteBack() {
  for (RigidBody* body : bodies_) body->WriteBack();
}

void PhysicsWorld::DeliverReports() {
  if (reports_.empty()) return;
  delivering_.swap(reports_);
  for (const PendingReport& r : delivering_) {
    // Each side is looked up again: an earlier listener may have destroyed either.
    if (BoxCollider* a = r.a.get())
      Notify(*a, Describe(a, r.b.get(), r.point, r.normal * -1.f, r.velocityA, r.velocityB));
    if (BoxCollider* b = r.b.get()) Notify(*b, Describe(b, r.a.get(), r.point, r.normal, r.velocityB, r.velocityA));
  }
  delivering_.clear();
}

std::size_t PhysicsWorld::bodyCount() const { return static_cast<std::size_t>(world_->GetBodyCount()); }

void PhysicsWorld::Register(RigidBody& body) {
  body.index_ = bodies_.size();
  bodies_.push_back(&body);
}

void PhysicsWorld::Unregister(RigidBody& body) {
  if (body.index_ >= bodies_.size() || bodies_[body.index_] != &body) return;
  bodies_[body.index_] = bodies_.back();
  bodies_[body.index_]->index_ = body.index_;
  bodies_.pop_back();
}
