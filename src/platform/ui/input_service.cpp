#include "platform/ui/input_service.h"

#include <algorithm>

#include "platform/scene/engine.h"
#include "platform/ui/fade_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/rect_clip.h"

namespace {
constexpr int kMousePointer = 0;

bool HasEnabledClip(const SceneObject& object) {
  if (!object.holds(Component::Role::RectClip)) return false;
  for (const auto& c : object.components())
    if (c->role() == Component::Role::RectClip && c->isAlive() && c->enabled()) return true;
  return false;
}

bool Accepts(const Graphic& g, Vec2 worldPoint) {
  return g.raycastTarget && g.isActiveAndEnabled() && g.IsRaycastLocationValid(worldPoint) &&
         FadeGroup::AllowsRaycasts(g.sceneObject());
}

// Depth first from the top of the drawing order down: children (last first) draw over their
// object, so the first graphic that takes the point is the topmost one. The point is carried down
// in each object's local units, and component types are only asked about where they matter:
// clips on objects with children that the point misses, graphics on objects the point is in.
Graphic* HitIn(const SceneObject& object, Vec2 parentPoint, Vec2 worldPoint) {
  if (!object.activeSelf()) return nullptr;
  Affine local = object.transform.localMatrix();
  // A subtree scaled to nothing shows nothing, so it can take nothing.
  if (local.determinant() == 0) return nullptr;
  Vec2 point = local.Inverse().Apply(parentPoint);
  bool inside = object.transform.rect().Contains(point);
  if (object.childCount() > 0) {
    if (!inside && HasEnabledClip(object)) return nullptr;
    for (int i = object.childCount() - 1; i >= 0; --i)
      if (Graphic* hit = HitIn(*object.child(i), point, worldPoint)) return hit;
  }
  if (!inside || !object.holds(Component::Role::Graphic)) return nullptr;
  const auto& components = object.components();
  for (auto it = components.rbegin(); it != components.rend(); ++it) {
    if ((*it)->role() != Component::Role::Graphic) continue;
    auto* g = static_cast<Graphic*>(it->get());
    if (g->isAlive() && Accepts(*g, worldPoint)) return g;
  }
  return nullptr;
}
}  // namespace

InputService::InputService(Engine& engine) : engine_(engine) {}

PointerHandler* InputService::Target::live() const {
  Component* c = component.get();
  return c && c->isActiveAndEnabled() ? handler : nullptr;
}

void InputService::Queue(const PointerEvent& event) {
  if (!replaying_) Take(event);
}

void InputService::Take(const PointerEvent& event) {
  queued.Invoke(event);
  if (event.kind == PointerEvent::Kind::Move && !queued_.empty()) {
    PointerEvent& last = queued_.back();
    if (last.kind == PointerEvent::Kind::Move && last.pointerId == event.pointerId) {
      last = event;
      return;
    }
  }
  queued_.push_back(event);
}

void InputService::TapAt(Vec2 world, int pointerId) {
  Queue({PointerEvent::Kind::Down, world, pointerId});
  Queue({PointerEvent::Kind::Up, world, pointerId});
}

bool InputService::TapObject(SceneObject* object, int pointerId) {
  if (!object || object->isDestroyed() || !object->activeInHierarchy()) return false;
  TapAt(object->transform.TransformPoint(object->transform.rect().center()), pointerId);
  return true;
}

Graphic* InputService::Raycast(Vec2 world) const {
  // Every tap and move casts a ray, so the list of roots keeps its room from one to the next.
  std::vector<SceneObject*>& roots = roots_;
  engine_.rootObjects(roots);
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    if (Graphic* hit = HitIn(**it, world, world)) return hit;
  return nullptr;
}

InputService::Target InputService::TargetAt(Vec2 world) const {
  Graphic* hit = Raycast(world);
  if (!hit) return {};
  for (SceneObject* o = &hit->sceneObject(); o; o = o->parent())
    for (const auto& c : o->components())
      if (c->isAlive() && c->isActiveAndEnabled())
        if (auto* handler = dynamic_cast<PointerHandler*>(c.get())) return {Ref<Component>(c.get()), handler};
  return {};
}

Component* InputService::HandlerAt(Vec2 world) const { return TargetAt(world).component.get(); }

void InputService::RunStage(FrameStage stage) {
  if (stage != FrameStage::Input) return;
  // Events queued by the handlers themselves wait for the next frame.
  dispatching_.swap(queued_);
  for (const PointerEvent& e : dispatching_) Dispatch(e);
  dispatching_.clear();
}

InputService::PointerState& InputService::StateOf(int pointerId) {
  for (PointerState& s : pointers_)
    if (s.pointerId == pointerId) return s;
  PointerState& made = pointers_.emplace_back();
  made.pointerId = pointerId;
  return made;
}

void InputService::ForgetPointer(int pointerId) {
  std::erase_if(pointers_, [pointerId](const PointerState& s) { return s.pointerId == pointerId; });
}

void InputService::Hover(PointerState& state, const Target& target, const PointerEvent& event) {
  if (state.hovered == target) return;
  Target left = state.hovered;
  state.hovered = target;
  if (PointerHandler* h = left.live()) h->OnPointerExit(event);
  if (PointerHandler* h = target.live()) h->OnPointerEnter(event);
}

void InputService::Dispatch(const PointerEvent& event) {
  bool touch = event.pointerId != kMousePointer;
  // Handlers run inside this function but cannot reach pointers_, so `state` stays valid.
  PointerState& state = StateOf(event.pointerId);
  switch (event.kind) {
    case PointerEvent::Kind::Move: {
      if (touch && !state.down) return;
      Hover(state, TargetAt(event.position), event);
      return;
    }
    case PointerEvent::Kind::Down: {
      if (state.down) {
        // The up of an earlier press was lost: end that press without a click.
        Target stale = state.pressed;
        state.pressed = {};
        if (PointerHandler* h = stale.live()) h->OnPointerUp(event);
      }
      Target target = TargetAt(event.position);
      Hover(state, target, event);
      state.pressed = target;
      state.down = true;
      if (PointerHandler* h = target.live()) h->OnPointerDown(event);
      return;
    }
    case PointerEvent::Kind::Up: {
      Target target = TargetAt(event.position);
      Target pressed = state.pressed;
      bool wasDown = state.down;
      state.pressed = {};
      state.down = false;
      if (wasDown)
        if (PointerHandler* h = pressed.live()) {
          h->OnPointerUp(event);
          if (pressed == target && pressed.live()) h->OnPointerClick(event);
        }
      Hover(state, touch ? Target{} : target, event);
      if (touch) ForgetPointer(event.pointerId);
      return;
    }
  }
}
