/*
 * Keeps the scene tree: each parent owns its children through `children_`, while `parent_` is only
 * a raw pointer back up. Moves in the tree hand the owning pointer from one list to another.
 * Changes of parent or active flag recompute activity down the subtree, then tell the engine if
 * this object's own result changed. Attaching components and destroying objects are passed on to
 * the engine.
 */
#include "platform/scene/scene_object.h"

#include <algorithm>

#include "platform/scene/engine.h"

SceneObject::SceneObject(Engine& engine, std::string objectName) : name(std::move(objectName)), engine_(engine) {}

SceneObject::~SceneObject() = default;

// Reads as null under a scene root, so walks up the chain never see that root; sibling code uses
// `parent_` instead, which still points to it.
SceneObject* SceneObject::parent() const { return parent_ && !parent_->isSceneRoot_ ? parent_ : nullptr; }

SceneObject* SceneObject::child(int index) const {
  return index >= 0 && index < childCount() ? children_[index].get() : nullptr;
}

// Takes the first child matching each part and never backtracks: with two children named "a",
// "a/b" searches only the first. An empty path gives this object.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* at = this;
  while (at && !path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const auto& c : at->children_)
      if (c->name == part) {
        next = c.get();
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(at);
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
  for (const SceneObject* p = parent(); p; p = p->parent())
    if (p == ancestor) return true;
  return false;
}

// Needs a non-null `parent_`. The pointer is moved out before the erase, which would otherwise
// delete this object.
std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
  auto& list = parent_->children_;
  auto it = std::find_if(list.begin(), list.end(), [this](const auto& c) { return c.get() == this; });
  std::unique_ptr<SceneObject> self = std::move(*it);
  list.erase(it);
  parent_ = nullptr;
  return self;
}

void SceneObject::AttachTo(SceneObject* parent, std::unique_ptr<SceneObject> self) {
  parent_ = parent;
  parent->children_.push_back(std::move(self));
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorldPosition) {
  if (isDestroyed() || isSceneRoot_) return;
  SceneObject* target = newParent ? newParent : engine_.sceneRoot_.get();
  // Moving under itself or a descendant would make a cycle of owners, cut off from the scene.
  if (target == parent_ || target == this || target->IsChildOf(this)) return;
  // Read before the move, since all three depend on the old parent chain.
  Vec3 worldPos = transform.position();
  float worldRot = transform.rotation();
  Vec3 worldScale = transform.lossyScale();
  AttachTo(target, DetachFromParent());
  if (keepWorldPosition) transform.SetWorldPlacement(worldPos, worldRot, worldScale);
  bool wasActive = activeInHierarchy_;
  RefreshActiveInHierarchy();
  if (wasActive != activeInHierarchy_) engine_.ObjectActivityChanged(*this, activeInHierarchy_);
}

int SceneObject::siblingIndex() const {
  if (!parent_) return 0;
  const auto& list = parent_->children_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void SceneObject::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& list = parent_->children_;
  int from = siblingIndex();
  int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from == to) return;
  std::unique_ptr<SceneObject> self = std::move(list[from]);
  list.erase(list.begin() + from);
  // `to` is the final index: in a list of four, moving 1 to 3 leaves three entries, and inserting
  // at 3 appends.
  list.insert(list.begin() + to, std::move(self));
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active || isDestroyed()) return;
  activeSelf_ = active;
  bool wasActive = activeInHierarchy_;
  RefreshActiveInHierarchy();
  if (wasActive != activeInHierarchy_) engine_.ObjectActivityChanged(*this, activeInHierarchy_);
}

void SceneObject::RefreshActiveInHierarchy() {
  bool parentActive = !parent_ || parent_->isSceneRoot_ || parent_->activeInHierarchy_;
  activeInHierarchy_ = activeSelf_ && parentActive;
  // Runs after this object's flag is set, because children read it.
  for (auto& c : children_) c->RefreshActiveInHierarchy();
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->owner_ = this;
  roles_ |= RoleBit(c->role());
  components_.push_back(std::move(component));
  engine_.Attach(*c);
  return c;
}

void SceneObject::RefreshRoles() {
  // Rebuilt from zero, as several components may share one role bit.
  roles_ = 0;
  for (const auto& c : components_) roles_ |= RoleBit(c->role());
}

void SceneObject::Destroy() {
  if (!isDestroyed() && !isSceneRoot_) engine_.DestroyObject(*this);
}
