#include "platform/scene/rect_transform.h"

#include "platform/scene/scene_object.h"

namespace {
const RectTransform* ParentOf(const SceneObject& o) {
  SceneObject* p = o.parent();
  return p ? &p->transform : nullptr;
}
}  // namespace

Vec2 RectTransform::parentSize() const {
  const RectTransform* p = ParentOf(owner_);
  return p ? p->size() : Vec2{};
}

Vec2 RectTransform::size() const {
  Vec2 span = anchorMax - anchorMin;
  return parentSize().scaled(span) + sizeDelta;
}

Rect RectTransform::rect() const {
  Vec2 s = size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vec2 RectTransform::anchorReference() const {
  const RectTransform* p = ParentOf(owner_);
  if (!p) return {};
  Rect pr = p->rect();
  Vec2 at = anchorMin + (anchorMax - anchorMin).scaled(pivot);
  return pr.min() + pr.size().scaled(at);
}

Vec3 RectTransform::localPosition() const { return {anchorReference() + anchoredPosition, localZ}; }

void RectTransform::SetLocalPosition(Vec3 p) {
  anchoredPosition = p.xy() - anchorReference();
  localZ = p.z;
}

Affine RectTransform::localMatrix() const {
  return Affine::TRS(anchorReference() + anchoredPosition, localRotation, {localScale.x, localScale.y});
}

Affine RectTransform::worldMatrix() const {
  Affine m = localMatrix();
  for (const SceneObject* p = owner_.parent(); p; p = p->parent()) m = p->transform.localMatrix() * m;
  return m;
}

Vec3 RectTransform::position() const {
  float z = localZ;
  for (const SceneObject* p = owner_.parent(); p; p = p->parent()) z += p->transform.localZ;
  Affine m = worldMatrix();
  return {m.tx, m.ty, z};
}

void RectTransform::SetPosition(Vec3 world) {
  const RectTransform* p = ParentOf(owner_);
  Vec2 local = p ? p->worldMatrix().Inverse().Apply(world.xy()) : world.xy();
  float parentZ = p ? p->position().z : 0;
  SetLocalPosition({local, world.z - parentZ});
}

Vec3 RectTransform::lossyScale() const {
  Vec3 s = localScale;
  for (const SceneObject* p = owner_.parent(); p; p = p->parent()) {
    s = {s.x * p->transform.localScale.x, s.y * p->transform.localScale.y, s.z * p->transform.localScale.z};
  }
  return s;
}

float RectTransform::rotation() const {
  float r = localRotation;
  for (const SceneObject* p = owner_.parent(); p; p = p->parent()) r += p->transform.localRotation;
  return r;
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
  Rect r = rect();
  Affine m = worldMatrix();
  return {m.Apply(r.min()), m.Apply({r.x, r.y + r.height}), m.Apply(r.max()), m.Apply({r.x + r.width, r.y})};
}

bool RectTransform::ContainsWorldPoint(Vec2 world) const {
  Affine inv = worldMatrix().Inverse();
  return rect().Contains(inv.Apply(world));
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  Vec2 parent = parentSize();
  if (axis == 0) sizeDelta.x = size - parent.x * (anchorMax.x - anchorMin.x);
  else sizeDelta.y = size - parent.y * (anchorMax.y - anchorMin.y);
}

void RectTransform::SetWorldPlacement(Vec3 world, float worldRotation, Vec3 lossy) {
  const SceneObject* p = owner_.parent();
  float parentRotation = p ? p->transform.rotation() : 0;
  Vec3 parentLossy = p ? p->transform.lossyScale() : Vec3::one();
  auto ratio = [](float a, float b) { return b == 0 ? a : a / b; };
  localRotation = worldRotation - parentRotation;
  localScale = {ratio(lossy.x, parentLossy.x), ratio(lossy.y, parentLossy.y), ratio(lossy.z, parentLossy.z)};
  SetPosition(world);
}
