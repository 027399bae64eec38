#pragma once
#include <vector>

#include "platform/base/listener_list.h"
#include "platform/base/vec.h"
#include "platform/scene/engine_service.h"
#include "platform/scene/ref.h"
#include "platform/ui/pointer_event.h"

class Component;
class Engine;
class Graphic;
class PointerHandler;
class SceneObject;

// Turns pointer events into hits on the scene. Events are queued as they arrive (from the window,
// a test or the automatic player) and dispatched at the start of the next frame, each through a
// fresh raycast, so what a tap reaches is exactly what is drawn on top at that moment.
class InputService : public EngineService {
 public:
  explicit InputService(Engine& engine);

  // Dispatched in order at the next input stage. Runs of moves of one pointer collapse to the
  // last, since only where the pointer ends up matters for hovering. The one way in for the
  // window, the automatic player and tests alike; dropped while a replay plays.
  void Queue(const PointerEvent& event);
  // Told of every event the queue takes, as it takes it: a recording of the run listens here.
  ListenerList<void(const PointerEvent&)> queued;
  // While a replay plays, what it gives through QueueReplayed is the only input: the events of
  // the window, the automatic player or the game itself would come twice or mix with it.
  void SetReplaying(bool on) { replaying_ = on; }
  void QueueReplayed(const PointerEvent& event) { Take(event); }
  // A down and an up at `world` for the next frame, as a finger tap.
  void TapAt(Vec2 world, int pointerId = 1);
  // Taps the centre of the object's rect through the real raycast, so an object covered by
  // another takes no click. False (nothing queued) when the object is gone or inactive.
  bool TapObject(SceneObject* object, int pointerId = 1);

  // The topmost graphic under the point, in drawing order (later siblings and children on top):
  // an active, enabled raycast target whose rect (rotated and scaled with its object) holds the
  // point, that accepts the point in IsRaycastLocationValid, lies inside every enabled RectClip
  // above it and is not under a fade group that lets raycasts through. Null if none.
  Graphic* Raycast(Vec2 world) const;
  // The component that would hear a pointer at `world`: the nearest active, enabled
  // PointerHandler on the raycast hit or its ancestors. Null if none.
  Component* HandlerAt(Vec2 world) const;

  void RunStage(FrameStage stage) override;

 private:
  struct Target {
    Ref<Component> component;
    PointerHandler* handler = nullptr;
    // The handler, if its component still exists and is active and enabled.
    PointerHandler* live() const;
    bool operator==(const Target& o) const { return component == o.component; }
  };
  struct PointerState {
    int pointerId = 0;
    Target pressed;
    Target hovered;
    bool down = false;
  };

  void Take(const PointerEvent& event);
  void Dispatch(const PointerEvent& event);
  Target TargetAt(Vec2 world) const;
  PointerState& StateOf(int pointerId);
  void ForgetPointer(int pointerId);
  static void Hover(PointerState& state, const Target& target, const PointerEvent& event);

  Engine& engine_;
  std::vector<PointerEvent> queued_;
  std::vector<PointerEvent> dispatching_;
  std::vector<PointerState> pointers_;
  mutable std::vector<SceneObject*> roots_;
  bool replaying_ = false;
};
