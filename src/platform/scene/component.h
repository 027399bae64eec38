#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/scene/object.h"

class SceneObject;
class RectTransform;
struct ComponentType;

// Behaviour attached to a scene object. The engine calls Awake when the component first exists
// on an active object, OnEnable/OnDisable as it becomes active and enabled or stops being so,
// Start before its first Update, Update once a frame, and OnDestroy when it is destroyed.
// Constructors must stay free of side effects: templates check field types on a spare instance.
class Component : public Object {
 public:
  // The kinds the draw walk and the fade-group walk look for among every object's components
  // each frame, told without a cast.
  enum class Role : std::uint8_t { Behaviour, Graphic, FadeGroup, RectClip };

  Component() = default;
  ~Component() override = default;

  Role role() const { return role_; }

  SceneObject& sceneObject() const { return *owner_; }
  RectTransform& transform() const;
  const std::string& objectName() const;

  // Takes the component off its object at once (every Ref to it reads empty) and frees it at
  // the end of the frame. Its object stays.
  void Destroy();

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Calls the operation registered under `operation` for this type after `delay` seconds of
  // game time; unknown names log an error. IsInvoking tells whether one is pending.
  void Invoke(std::string_view operation, float delay);
  bool IsInvoking(std::string_view operation) const;
  void CancelInvoke(std::string_view operation);

  template <class T>
  T* GetComponent() const;

  // The registered type of this component, or null for an unregistered code-only type.
  const ComponentType* type() const;
  int executionOrder() const { return executionOrder_; }

 protected:
  explicit Component(Role role) : role_(role) {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // A type without an Update of its own lands here once and is then left out of the frame's
  // updates: most components (images, colliders) have none, and calling every one of them
  // each frame was a good part of the update stage.
  virtual void Update() { updatesNothing_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Engine;
  friend class SceneObject;
  SceneObject* owner_ = nullptr;
  int executionOrder_ = 0;
  Role role_ = Role::Behaviour;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool queuedForStart_ = false;
  bool onEnableCalled_ = false;
  bool ending_ = false;
  bool updatesNothing_ = false;
};

// Components are always used with their objects; the template above is defined there.
#include "platform/scene/scene_object.h"
