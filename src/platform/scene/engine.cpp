/*
 * Keeps trees of scene objects and drives the lifecycle of their components frame by frame.
 * Objects hang under two hidden roots, of which ClearScene empties only one. Attaching, enabling
 * and activity changes lead to Reconcile, which compares a component's flags with its state, makes
 * the Awake, OnEnable or OnDisable call still owed and queues it for Start. Frame moves queued
 * components into the update list and runs the services' stages around them. Destruction has two
 * steps: callbacks run and lifetimes end at once, while the memory waits in the doomed lists for
 * FreeDestroyed.
 */
#include "platform/scene/engine.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/scene/component_registry.h"
#include "platform/scene/time.h"
#include "platform/system/log.h"

namespace {
Engine* currentEngine = nullptr;

bool EarlierOrder(const Component* a, const Component* b) { return a->executionOrder() < b->executionOrder(); }
}  // namespace

Engine::Engine()
    : sceneRoot_(std::make_unique<SceneObject>(*this, "")), keptRoot_(std::make_unique<SceneObject>(*this, "")) {
  sceneRoot_->isSceneRoot_ = true;
  keptRoot_->isSceneRoot_ = true;
  previous_ = currentEngine;
  currentEngine = this;
  // The clock is static and shared, so making an engine restarts game time for whatever reads it.
  Time::deltaTime = Time::unscaledDeltaTime = 0;
  Time::time = 0;
  Time::frameCount = 0;
}

Engine::~Engine() {
  // Components see their OnDestroy while the services they use still exist.
  for (SceneObject* root : {sceneRoot_.get(), keptRoot_.get()})
    while (root->childCount() > 0) root->child(root->childCount() - 1)->Destroy();
  // Must come before the services go, because it calls EndFrame on each of them through the raw
  // pointers in serviceOrder_.
  FreeDestroyed();
  serviceOrder_.clear();
  services_.clear();
  if (currentEngine == this) currentEngine = previous_;
}

Engine& Engine::current() {
  if (!currentEngine) throw std::logic_error("no engine has been made");
  return *currentEngine;
}

bool Engine::hasCurrent() { return currentEngine != nullptr; }

SceneObject* Engine::CreateObject(std::string name, SceneObject* parent) {
  auto made = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject* object = made.get();
  object->AttachTo(parent ? parent : sceneRoot_.get(), std::move(made));
  object->RefreshActiveInHierarchy();
  return object;
}

namespace {
// The copy being made: every original object and component with its copy.
class Copies final : public CopyContext {
 public:
  SceneObject* object(SceneObject* original) const override { return Find(original); }
  Component* component(Component* original) const override { return Find(original); }
  template <class T>
  void Add(const T* original, T* copy) {
    made_[original] = copy;
  }

  std::vector<std::pair<const Component*, Component*>> components;

 private:
  template <class T>
  T* Find(T* original) const {
    auto it = made_.find(original);
    // What was not copied maps to itself, so references leaving the tree keep their target; a null
    // is never added and stays null.
    return it == made_.end() ? original : static_cast<T*>(it->second);
  }
  std::unordered_map<const Object*, Object*> made_;
};

// The objects and their components, before any field is set, so that a reference may point
// anywhere in the tree.
SceneObject* CopyTree(Engine& engine, const SceneObject& original, SceneObject* parent, Copies& copies) {
  SceneObject* copy = engine.CreateObject(original.name, parent);
  copies.Add(&original, copy);
  static_cast<RectValues&>(copy->transform) = static_cast<const RectValues&>(original.transform);
  if (!original.activeSelf()) copy->SetActive(false);
  for (const auto& component : original.components()) {
    // Dead components and code-only types without a registration are left out of the copy, as
    // there is no create function or field list to use.
    const ComponentType* type = component->isAlive() ? component->type() : nullptr;
    if (!type) continue;
    Component* made = copy->AddComponent(type->create());
    copies.Add<Component>(component.get(), made);
    copies.components.emplace_back(component.get(), made);
  }
  for (const auto& child : original.children())
    if (!child->isDestroyed()) CopyTree(engine, *child, copy, copies);
  return copy;
}
}  // namespace

SceneObject* Engine::CopyObject(const SceneObject& original, SceneObject* parent) {
  Copies copies;
  // Holds back every Awake until the fields are set; otherwise CreateObject and AddComponent would
  // wake components that still have default values.
  SuspendAwake();
  SceneObject* copy = CopyTree(*this, original, parent, copies);
  for (const auto& [from, to] : copies.components) {
    for (const FieldInfo& field : from->type()->fields) field.copy(*from, *to, copies);
    // Done before waking, so a copy of a disabled component gets its Awake but no OnEnable.
    if (!from->enabled()) to->SetEnabled(false);
  }
  ResumeAwake(copy);
  return copy;
}

void Engine::KeepAcrossScenes(SceneObject* object) {
  if (!object || object->isDestroyed()) return;
  SceneObject* top = object;
  while (top->parent()) top = top->parent();
  // parent_ is read directly here because the walk above stops where parent() gives null, while
  // the hidden root is still the owner.
  if (top->parent_ == keptRoot_.get()) return;
  top->AttachTo(keptRoot_.get(), top->DetachFromParent());
}

void Engine::ClearScene() {
  while (sceneRoot_->childCount() > 0) sceneRoot_->child(sceneRoot_->childCount() - 1)->Destroy();
}

namespace {
// Depth first, parents before children, and an inactive object hides its whole subtree. With
// top-level objects A and X, where A also has a child X, the child of A is found first.
SceneObject* FindActive(const SceneObject& at, std::string_view name) {
  for (const auto& c : at.children()) {
    if (!c->activeInHierarchy()) continue;
    if (c->name == name) return c.get();
    if (SceneObject* found = FindActive(*c, name)) return found;
  }
  return nullptr;
}
}  // namespace

SceneObject* Engine::FindInScene(std::string_view name) const {
  if (SceneObject* found = FindActive(*sceneRoot_, name)) return found;
  return FindActive(*keptRoot_, name);
}

std::vector<SceneObject*> Engine::rootObjects() const {
  std::vector<SceneObject*> out;
  rootObjects(out);
  return out;
}

void Engine::rootObjects(std::vector<SceneObject*>& out) const {
  out.clear();
  for (const SceneObject* root : {sceneRoot_.get(), keptRoot_.get()})
    for (const auto& c : root->children()) out.push_back(c.get());
}

// ---- component lifecycle ----

void Engine::Attach(Component& c) {
  if (const ComponentType* type = c.type()) c.executionOrder_ = type->executionOrder;
  if (awakeSuspended_ == 0 && c.owner_->activeInHierarchy()) Awaken(c);
}

void Engine::Awaken(Component& c) {
  // Set before the call, so that a Reconcile triggered from inside Awake cannot run Awake a second
  // time.
  c.awoken_ = true;
  c.Awake();
  // Awake may have destroyed the component; a live one gets its OnEnable right after.
  if (c.isAlive()) Reconcile(c);
}

void Engine::QueueStart(Component& c) {
  if (c.started_ || c.queuedForStart_) return;
  c.queuedForStart_ = true;
  // Sorted by execution order, with equals in order of arrival: a new 0 put into 0, 0, 5 lands
  // before the 5.
  starting_.insert(std::upper_bound(starting_.begin(), starting_.end(), &c, EarlierOrder), &c);
}

// Can be called at any time and repeatedly: each flag changes before its callback, so a nested
// call finds nothing left to do for the same transition.
void Engine::Reconcile(Component& c) {
  if (!c.isAlive() || c.ending_) return;
  if (!c.awoken_) {
    if (awakeSuspended_ == 0 && c.owner_->activeInHierarchy()) Awaken(c);
    return;
  }
  bool shouldRun = c.isActiveAndEnabled();
  if (shouldRun && !c.onEnableCalled_) {
    c.onEnableCalled_ = true;
    c.OnEnable();
    if (c.isAlive()) QueueStart(c);
  } else if (!shouldRun && c.onEnableCalled_) {
    c.onEnableCalled_ = false;
    c.OnDisable();
  }
}

void Engine::EnableChanged(Component& c, bool) { Reconcile(c); }

void Engine::ObjectActivityChanged(SceneObject& object, bool) { ReconcileSubtree(object); }

void Engine::ReconcileSubtree(SceneObject& object) {
  // Callbacks may add components or children; walk by index and re-read the sizes.
  for (std::size_t i = 0; i < object.components_.size(); ++i) Reconcile(*object.components_[i]);
  for (std::size_t i = 0; i < object.children_.size(); ++i) ReconcileSubtree(*object.children_[i]);
}

// Suspensions nest: only the call that brings the count to zero wakes components, and only those
// below its own root.
void Engine::ResumeAwake(SceneObject* root) {
  if (awakeSuspended_ > 0) --awakeSuspended_;
  if (awakeSuspended_ == 0 && root && root->isAlive()) ReconcileSubtree(*root);
}

void Engine::EndComponent(Component& c) {
  if (!c.isAlive() || c.ending_) return;
  c.ending_ = true;
  if (c.onEnableCalled_) {
    c.onEnableCalled_ = false;
    c.OnDisable();
  }
  // A component that never woke, for example on an object that was never active, gets no
  // OnDestroy.
  if (c.awoken_) c.OnDestroy();
  c.EndLifetime();
  // Makes FreeDestroyed drop the raw pointers in updates_ and starting_ before the component is
  // freed.
  updatesDirty_ = true;
}

void Engine::EndSubtree(SceneObject& object) {
  // Set first, so that destroying the object again from a callback does nothing, and
  // DestroyComponent leaves components_ whole while it is walked.
  object.destroying_ = true;
  for (std::size_t i = 0; i < object.components_.size(); ++i) EndComponent(*object.components_[i]);
  for (std::size_t i = 0; i < object.children_.size(); ++i) EndSubtree(*object.children_[i]);
  object.EndLifetime();
}

void Engine::DestroyObject(SceneObject& object) {
  if (object.destroying_) return;
  EndSubtree(object);
  // Only the top of the destroyed tree is moved; its descendants are still owned by it and are
  // freed with it.
  if (object.parent_) doomedObjects_.push_back(object.DetachFromParent());
}

void Engine::DestroyComponent(Component& c) {
  if (!c.isAlive()) return;
  EndComponent(c);
  SceneObject& owner = *c.owner_;
  if (owner.destroying_) return;  // freed with its object
  auto& list = owner.components_;
  auto it = std::find_if(list.begin(), list.end(), [&c](const auto& p) { return p.get() == &c; });
  // A nested call for the same component, made from its own OnDisable or OnDestroy, has already
  // moved it to the doomed list.
  if (it == list.end()) return;
  doomedComponents_.push_back(std::move(*it));
  list.erase(it);
  owner.RefreshRoles();
}

// ---- the frame ----

void Engine::Frame(float deltaSeconds) {
  float dt = fixedDeltaTime_ > 0 ? fixedDeltaTime_ : deltaSeconds;
  Time::unscaledDeltaTime = dt;
  // Game time advances by the clamped step: with a maximum of 0.1, a stall of 0.5 seconds adds 0.1
  // to Time::time, while unscaledDeltaTime keeps 0.5.
  Time::deltaTime = std::clamp(dt, 0.f, Time::maximumDeltaTime);
  Time::time += Time::deltaTime;
  ++Time::frameCount;

  const double start = StageClock();
  RunStage(FrameStage::Input);
  // Before the updates, so a component started here gets its first Update in the same frame.
  RunStarts();
  RunStage(FrameStage::Physics);
  RunUpdates();
  RunInvokes();
  RunStage(FrameStage::Tweens);
  RunStage(FrameStage::Animation);
  const double layoutStart = StageClock();
  RunStage(FrameStage::Layout);
  const double drawStart = StageClock();
  RunStage(FrameStage::Draw);
  const double drawEnd = StageClock();
  FreeDestroyed();
  if (!measureStageTimes_) return;
  // The update share is everything before layout plus the freeing after the draw.
  stageTimes_.update = (layoutStart - start) + (StageClock() - drawEnd);
  stageTimes_.layout = drawStart - layoutStart;
  stageTimes_.draw = drawEnd - drawStart;
}

double Engine::StageClock() const {
  if (!measureStageTimes_) return 0;
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Engine::RunStage(FrameStage stage) {
  // Walked by index because a service may be added during a stage; it then gets that stage too.
  for (std::size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->RunStage(stage);
}

void Engine::InsertIntoUpdates(Component& c) {
  updates_.insert(std::upper_bound(updates_.begin(), updates_.end(), &c, EarlierOrder), &c);
}

void Engine::RunStarts() {
  // Components made by a Start are started in the same stage, in a batch of their own.
  while (!starting_.empty()) {
    // The swap leaves starting_ empty to collect new arrivals. Execution order therefore holds
    // within a batch only: an order of -1 queued by a Start of order 5 still runs after it.
    startingNow_.swap(starting_);
    for (Component* c : startingNow_) {
      c->queuedForStart_ = false;
      // One disabled before its Start is dropped here; as its queued flag is cleared, the next
      // OnEnable queues it again.
      if (!c->isAlive() || c->started_ || !c->onEnableCalled_) continue;
      c->started_ = true;
      InsertIntoUpdates(*c);
      c->Start();
    }
    startingNow_.clear();
  }
}

void Engine::RunUpdates() {
  // Components started during this pass wait for the next frame; destroyed ones are skipped.
  std::size_t count = updates_.size();
  for (std::size_t i = 0; i < count && i < updates_.size(); ++i) {
    Component* c = updates_[i];
    // Disabled components keep their place in the list and are only passed over.
    if (!c->isAlive() || !c->onEnableCalled_) continue;
    c->Update();
    if (c->updatesNothing_) updatesDirty_ = true;
  }
}

void Engine::AddInvoke(Component& target, std::string_view operation, float delay) {
  const ComponentType* type = target.type();
  if (!type || !type->operations.count(std::string(operation))) {
    Log::Error(Log::Format("Invoke: {0} has no operation named {1}", type ? type->name : "component", operation));
    return;
  }
  invokes_.push_back({Ref<Component>(&target), std::string(operation), delay});
}

bool Engine::HasInvoke(const Component& target, std::string_view operation) const {
  for (const PendingInvoke& p : invokes_)
    if (p.target.get() == &target && p.operation == operation) return true;
  return false;
}

void Engine::CancelInvoke(const Component& target, std::string_view operation) {
  std::erase_if(invokes_,
                [&](const PendingInvoke& p) { return p.target.get() == &target && p.operation == operation; });
}

void Engine::RunInvokes() {
  // Runs after the updates, so a call made in Update counts down in that same frame. A delay of
  // 0.05 at steps of 0.02 leaves 0.03, 0.01, then -0.01, and runs on the third pass.
  for (PendingInvoke& p : invokes_) p.remaining -= Time::deltaTime;
  for (std::size_t i = 0; i < invokes_.size();) {
    PendingInvoke& p = invokes_[i];
    if (!p.target) {
      invokes_.erase(invokes_.begin() + i);
    } else if (p.remaining <= 0) {
      // Due calls leave invokes_ before any runs, so an operation may add or cancel calls freely,
      // and may schedule itself again.
      dueInvokes_.push_back(std::move(p));
      invokes_.erase(invokes_.begin() + i);
    } else {
      ++i;
    }
  }
  // Calls added by these run on a later frame.
  for (PendingInvoke& p : dueInvokes_) {
    Component* target = p.target.get();
    // An earlier operation of this batch may have destroyed the target. A merely disabled target
    // is still called.
    if (!target) continue;
    const ComponentType* type = target->type();
    auto op = type->operations.find(p.operation);
    if (op != type->operations.end()) op->second(*target);
  }
  dueInvokes_.clear();
}

void Engine::FreeDestroyed() {
  if (updatesDirty_) {
    // The lists hold raw pointers, so they are purged before the doomed components and objects are
    // freed below.
    std::erase_if(updates_, [](const Component* c) { return !c->isAlive() || c->updatesNothing_; });
    std::erase_if(starting_, [](const Component* c) { return !c->isAlive(); });
    updatesDirty_ = false;
  }
  doomedComponents_.clear();
  doomedObjects_.clear();
  for (std::size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->EndFrame();
}

std::size_t Engine::NextServiceSlot() {
  // One counter serves all engines, so a slot number means the same in each of them.
  static std::size_t next = 0;
  return next++;
}

std::size_t Engine::AddService(std::unique_ptr<EngineService> service, std::size_t slot) {
  // Slots may be filled out of order: slot 3 in an empty engine makes four entries, the first
  // three null. Stages follow serviceOrder_, the order of adding, not the slots.
  if (services_.size() <= slot) services_.resize(slot + 1);
  serviceOrder_.push_back(service.get());
  services_[slot] = std::move(service);
  return slot;
}
