#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/engine_service.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

// The frame loop and the scene. Per frame: input, Start of new components, physics, Update,
// delayed calls, tweens, skeletal animations, layout, drawing, and finally the freeing of what
// was destroyed. One engine is current at a time (the last one made); game code reaches it
// through Engine::current().
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static bool hasCurrent();

  // A new active object, at the scene's top level when `parent` is null.
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  // A copy of `original` and its subtree as the last child of `parent` (the top level when null),
  // as a template clone is made: names, activity, rect values and the registered components with
  // their registered fields, all set before any Awake runs. References into the copied tree go to
  // the copy's own objects, others stay; components of no registered type are not copied.
  SceneObject* CopyObject(const SceneObject& original, SceneObject* parent = nullptr);
  // Keeps a top-level object (and its subtree) when the scene is cleared.
  void KeepAcrossScenes(SceneObject* object);
  // Destroys every top-level object of the scene except those kept across scenes.
  void ClearScene();
  // The first active object of that name in the running scene, depth first.
  SceneObject* FindInScene(std::string_view name) const;
  // The top-level objects, scene first, then those kept across scenes.
  std::vector<SceneObject*> rootObjects() const;
  // The same into `out` (cleared first), which allocates nothing once `out` has grown.
  void rootObjects(std::vector<SceneObject*>& out) const;

  // Runs one frame with `deltaSeconds` of game time (the fixed step, when one is forced).
  void Frame(float deltaSeconds);
  void ForceFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }

  // Wall time of the last frame's parts, in seconds: everything up to the layout (input,
  // starts, physics, updates, delayed calls, tweens, animations, the freeing at the end), the
  // layout, and the drawing. Measured only while asked for (--stats), since reading the clock
  // costs a fair share of a frame that draws nothing.
  struct StageTimes {
    double update = 0, layout = 0, draw = 0;
  };
  void MeasureStageTimes(bool on) { measureStageTimes_ = on; }
  const StageTimes& lastStageTimes() const { return stageTimes_; }

  template <class S>
  S& service();
  template <class S>
  S* findService() const;

  // Suspends Awake while a template is built, so that fields are set before it runs.
  void SuspendAwake() { ++awakeSuspended_; }
  void ResumeAwake(SceneObject* root);

  // Counts, for tests and benchmarks.
  std::size_t pendingFreeCount() const { return doomedObjects_.size() + doomedComponents_.size(); }

 private:
  friend class SceneObject;
  friend class Component;
  struct PendingInvoke {
    Ref<Component> target;
    std::string operation;
    float remaining;
  };

  void Attach(Component& component);
  void Awaken(Component& component);
  void Reconcile(Component& component);
  void QueueStart(Component& component);
  void EnableChanged(Component& component, bool nowActive);
  void ObjectActivityChanged(SceneObject& object, bool nowActive);
  void ReconcileSubtree(SceneObject& object);
  void DestroyObject(SceneObject& object);
  void EndSubtree(SceneObject& object);
  void DestroyComponent(Component& component);
  void EndComponent(Component& component);
  void RunStarts();
  void RunUpdates();
  void RunInvokes();
  void RunStage(FrameStage stage);
  void FreeDestroyed();
  double StageClock() const;
  void AddInvoke(Component& target, std::string_view operation, float delay);
  bool HasInvoke(const Component& target, std::string_view operation) const;
  void CancelInvoke(const Component& target, std::string_view operation);
  void InsertIntoUpdates(Component& component);
  std::size_t AddService(std::unique_ptr<EngineService> service, std::size_t slot);
  static std::size_t NextServiceSlot();
  template <class S>
  static std::size_t ServiceSlot() {
    static const std::size_t slot = NextServiceSlot();
    return slot;
  }

  std::unique_ptr<SceneObject> sceneRoot_;
  std::unique_ptr<SceneObject> keptRoot_;
  std::vector<std::unique_ptr<SceneObject>> doomedObjects_;
  std::vector<std::unique_ptr<Component>> doomedComponents_;
  std::vector<Component*> updates_;
  std::vector<Component*> starting_;
  std::vector<Component*> startingNow_;
  std::vector<PendingInvoke> invokes_;
  std::vector<PendingInvoke> dueInvokes_;
  std::vector<std::unique_ptr<EngineService>> services_;
  std::vector<EngineService*> serviceOrder_;
  float fixedDeltaTime_ = 0;
  bool measureStageTimes_ = false;
  StageTimes stageTimes_;
  int awakeSuspended_ = 0;
  bool updatesDirty_ = false;
  Engine* previous_ = nullptr;
};

template <class S>
S& Engine::service() {
  std::size_t slot = ServiceSlot<S>();
  if (slot < services_.size() && services_[slot]) return static_cast<S&>(*services_[slot]);
  auto made = std::make_unique<S>(*this);
  S& ref = *made;
  AddService(std::move(made), slot);
  return ref;
}

template <class S>
S* Engine::findService() const {
  std::size_t slot = ServiceSlot<S>();
  return slot < services_.size() ? static_cast<S*>(services_[slot].get()) : nullptr;
}
