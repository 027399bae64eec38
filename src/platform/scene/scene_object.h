#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/rect_transform.h"

class Engine;

// A node of the scene: a name, an active flag, a rect transform and components. Its parent owns
// it; sibling order is draw order. Destroy() empties every Ref to it and its subtree at once and
// frees the memory at the end of the frame, so raw pointers on the call stack stay valid.
// Destroying a child takes it out of its parent's children at once: to destroy while walking
// children, walk a copy or walk by index from the last child.
class SceneObject final : public Object {
 public:
  SceneObject(Engine& engine, std::string name);
  ~SceneObject() override;

  std::string name;
  RectTransform transform{*this};

  Engine& engine() const { return engine_; }

  // Hierarchy. parent() is null at the scene's top level.
  SceneObject* parent() const;
  int childCount() const { return static_cast<int>(children_.size()); }
  SceneObject* child(int index) const;
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  // A descendant by a path of names ("a/b"), inactive ones included; null if none.
  SceneObject* Find(std::string_view path) const;
  // Null parent moves the object to the scene's top level.
  void SetParent(SceneObject* parent, bool keepWorldPosition = true);
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  bool IsChildOf(const SceneObject* ancestor) const;

  // Activity.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  Component* AddComponent(std::unique_ptr<Component> component);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Whether a component of this role is among the components, so that the walks of every
  // frame (drawing, fade groups, hits) pass objects with none without reaching each component.
  bool holds(Component::Role role) const { return roles_ & RoleBit(role); }

  void Destroy();
  bool isDestroyed() const { return !isAlive(); }

 private:
  friend class Engine;
  std::unique_ptr<SceneObject> DetachFromParent();
  void AttachTo(SceneObject* parent, std::unique_ptr<SceneObject> self);
  void RefreshActiveInHierarchy();
  void RefreshRoles();
  static std::uint8_t RoleBit(Component::Role role) { return std::uint8_t(1u << unsigned(role)); }

  Engine& engine_;
  SceneObject* parent_ = nullptr;
  std::uint8_t roles_ = 0;  // RoleBit of each component's role
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool isSceneRoot_ = false;
  bool destroying_ = false;
};

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
  return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->isAlive())
      if (T* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->parent())
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const auto& c : children_)
    if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_)
    if (c->isAlive())
      if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (const auto& c : children_) c->GetComponentsInChildren(out, includeInactive);
}

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
