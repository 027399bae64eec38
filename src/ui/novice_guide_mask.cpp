/*
 * Dims a rectangle except for a hole that follows a target. Each Update measures the target and
 * its active descendants in the mask's local units, and the mesh is marked for rebuilding when the
 * corners have moved; PopulateMesh then draws four bands around them. Two zero corners stand for
 * no hole, which gives the plain mesh. Clicks are decided apart from this, by the raycast
 * rectangle alone.
 */
#include "ui/novice_guide_mask.h"

#include <algorithm>

#include "platform/scene/component_fields.h"
#include "platform/scene/scene_object.h"

namespace {
// Two corners closer than this (squared distance) are the same corner.
constexpr float kSameCornerSquared = 1e-10f;

// The limit is on the squared distance, so 1e-10 means corners less than 1e-5 units apart.
bool Same(Vec3 a, Vec3 b) {
  Vec3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z < kSameCornerSquared;
}

bool IsZero(Vec3 v) { return Same(v, {}); }
}  // namespace

void NoviceGuideMask::Awake() { _cacheTrans = &sceneObject(); }

void NoviceGuideMask::Update() {
  // The target may have moved or changed size since the last frame.
  _canRefresh = true;
  _RefreshView();
}

void NoviceGuideMask::SetTarget(SceneObject* target) {
  _HollowingOutTarget = target;
  _canRefresh = true;
  _RefreshView();
}

void NoviceGuideMask::_RefreshView() {
  if (!_canRefresh) return;
  _canRefresh = false;
  if (!_HollowingOutTarget) {
    _SetTarget({}, {});
    SetVerticesDirty();
    return;
  }
  // Inverted start values, so the first corner replaces both. A target from (-50, -20) to (50, 20)
  // with a child reaching (80, 10) gives hi (80, 20).
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  RelativeBounds(*_HollowingOutTarget, lo, hi);
  _SetTarget(Vec3(lo), Vec3(hi));
}

void NoviceGuideMask::RelativeBounds(const SceneObject& object, Vec2& lo, Vec2& hi) const {
  const RectTransform& mask = _cacheTrans ? _cacheTrans->transform : transform();
  for (Vec2 corner : object.transform.GetWorldCorners()) {
    Vec2 p = mask.InverseTransformPoint(corner);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // An inactive child is skipped with everything below it; the target itself is measured whether
  // active or not.
  for (const auto& child : object.children())
    if (child->activeSelf() && !child->isDestroyed()) RelativeBounds(*child, lo, hi);
}

void NoviceGuideMask::_SetTarget(Vec3 tarMin, Vec3 tarMax) {
  // Compared with the corners last kept, not last seen, so slow drift adds up until it counts as a
  // move.
  if (Same(tarMin, _targetMin) && Same(tarMax, _targetMax)) return;
  _targetMin = tarMin;
  _targetMax = tarMax;
  SetVerticesDirty();
}

void NoviceGuideMask::PopulateMesh(Mesh& mesh) const {
  if (IsZero(_targetMin) && IsZero(_targetMax)) {
    MeshGraphic::PopulateMesh(mesh);
    return;
  }
  const Rect r = transform().rect();
  const float left = r.x, right = r.x + r.width, bottom = r.y, top = r.y + r.height;
  // The outer corners, then the hole's, each clockwise from the top left.
  for (Vec2 p :
       {Vec2{left, top}, Vec2{right, top}, Vec2{right, bottom}, Vec2{left, bottom}, Vec2{_targetMin.x, _targetMax.y},
        Vec2{_targetMax.x, _targetMax.y}, Vec2{_targetMax.x, _targetMin.y}, Vec2{_targetMin.x, _targetMin.y}})
    mesh.AddVertex(p, color);
  // Two triangles for each band round the hole: top, right, bottom, left. The hole gets none.
  static constexpr int kBands[8][3] = {{4, 0, 1}, {4, 1, 5}, {5, 1, 2}, {5, 2, 6},
                                       {6, 2, 3}, {6, 3, 7}, {7, 3, 0}, {7, 0, 4}};
  // Vertices 0 to 3 are the outer corners and 4 to 7 the hole's, so {4, 0, 1} and {4, 1, 5} fill
  // the band above the hole.
  for (const auto& t : kBands) mesh.AddTriangle(t[0], t[1], t[2]);
}

bool NoviceGuideMask::IsRaycastLocationValid(Vec2 worldPoint) const {
  return !_RaycastTarget || !_RaycastTarget->transform.ContainsWorldPoint(worldPoint);
}

static const auto registered = ComponentRegistry::Define<NoviceGuideMask>("NoviceGuideMask")
                                   .field("color", &NoviceGuideMask::color)
                                   .field("raycastTarget", &NoviceGuideMask::raycastTarget)
                                   .field("_HollowingOutTarget", &NoviceGuideMask::_HollowingOutTarget)
                                   .field("_RaycastTarget", &NoviceGuideMask::_RaycastTarget);
