#include "platform/scene/rect_transform.h"

#include <array>
#include <cstring>
#include <vector>

#include "platform/scene/scene_object.h"

namespace {
// Null for a top-level object, because parent() does not report the scene's root.
const RectTransform* ParentOf(const SceneObject& o) {
  SceneObject* p = o.parent();
  return p ? &p->transform : nullptr;
}

// Every state worked out gets a number never given before, so a child can tell its parent's
// state from any other, that parent's earlier ones and those of a parent it had before.
std::uint64_t nextStamp = 1;
// The still spell under way (see RectTransform::HoldStill); 0 while transforms may change.
std::uint64_t stillSpell = 0;
std::uint64_t nextSpell = 1;

// Fifteen floats and no padding, so comparing the bytes compares the values.
static_assert(sizeof(RectValues) == 15 * sizeof(float));
bool SameValues(const RectValues& a, const RectValues& b) { return std::memcmp(&a, &b, sizeof(RectValues)) == 0; }

// With a parent 200 wide, anchors at 0 and 1 and a delta of -20, the width is 200 * 1 - 20 = 180.
// When the anchors coincide, the delta alone is the size.
Vec2 SizeIn(Vec2 parentSize, const RectValues& v) { return parentSize.scaled(v.anchorMax - v.anchorMin) + v.sizeDelta; }

Vec2 AnchorReferenceIn(const RectValues& parent, Vec2 parentSize, const RectValues& v) {
  Rect pr{-parent.pivot.x * parentSize.x, -parent.pivot.y * parentSize.y, parentSize.x, parentSize.y};
  Vec2 at = v.anchorMin + (v.anchorMax - v.anchorMin).scaled(v.pivot);
  return pr.min() + pr.size().scaled(at);
}
}  // namespace

RectTransform::HoldStill::HoldStill() : outer_(stillSpell) {
  if (!outer_) stillSpell = nextSpell++;
}

RectTransform::HoldStill::~HoldStill() { stillSpell = outer_; }

const RectTransform::Placement& RectTransform::placement() const {
  if (stillSpell && placement_.checkedIn == stillSpell) return placement_;
  // Up to the top, or to the first transform checked in this still spell, then checked on the
  // way down: no call recurses, however deep the chain.
  std::array<const RectTransform*, 32> inlineChain;
  std::vector<const RectTransform*> moreChain;
  std::size_t count = 0;
  const RectTransform* t = this;
  for (; t && !(stillSpell && t->placement_.checkedIn == stillSpell); t = ParentOf(t->owner_)) {
    if (count < inlineChain.size()) inlineChain[count] = t;
    else moreChain.push_back(t);
    ++count;
  }
  const Placement* above = t ? &t->placement_ : nullptr;
  for (std::size_t i = count; i-- > 0;)
    above = &(i < inlineChain.size() ? inlineChain[i] : moreChain[i - inlineChain.size()])->CheckUnder(above);
  return placement_;
}

const RectTransform::Placement& RectTransform::CheckUnder(const Placement* above) const {
  Placement& p = placement_;
  const std::uint64_t parentStamp = above ? above->stamp : 0;
  if (!p.stamp || p.parentStamp != parentStamp || !SameValues(p.values, *this)) {
    p.values = *this;
    p.parentStamp = parentStamp;
    p.stamp = nextStamp++;
    p.size = SizeIn(above ? above->size : Vec2{}, *this);
    Vec2 reference = above ? AnchorReferenceIn(above->values, above->size, *this) : Vec2{};
    p.local = Affine::TRS(reference + anchoredPosition, localRotation, {localScale.x, localScale.y});
    p.worldReady = false;
  }
  p.checkedIn = stillSpell;
  return p;
}

Vec2 RectTransform::parentSize() const {
  const RectTransform* p = ParentOf(owner_);
  return p ? p->placement().size : Vec2{};
}

Vec2 RectTransform::size() const { return placement().size; }

Rect RectTransform::rect() const {
  Vec2 s = size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vec2 RectTransform::anchorReference() const {
  const RectTransform* p = ParentOf(owner_);
  if (!p) return {};
  return AnchorReferenceIn(*p, p->placement().size, *this);
}

Vec3 RectTransform::localPosition() const { return {anchorReference() + anchoredPosition, localZ}; }

void RectTransform::SetLocalPosition(Vec3 p) {
  // The inverse of localPosition: the anchors stay as they are and only the offset from their
  // reference point changes.
  anchoredPosition = p.xy() - anchorReference();
  localZ = p.z;
}

Affine RectTransform::localMatrix() const { return placement().local; }

Affine RectTransform::worldMatrix() const {
  const Placement& own = placement();
  if (own.worldReady) return own.world;
  // The products run bottom-up, in the order they always have, so a placement comes out the
  // same to the last bit; the chain above was checked by placement() just now.
  Affine m = own.local;
  for (const RectTransform* t = ParentOf(owner_); t; t = ParentOf(t->owner_)) m = t->placement_.local * m;
  placement_.world = m;
  placement_.worldReady = true;
  return m;
}

Vec3 RectTransform::position() const {
  float z = localZ;
  // Depth is a plain sum up the chain; scale and rotation do not affect it.
  for (const SceneObject* p = owner_.parent(); p; p = p->parent()) z += p->transform.localZ;
  Affine m = worldMatrix();
  return {m.tx, m.ty, z};
}

void RectTransform::SetPosition(Vec3 world) {
  const RectTransform* p = ParentOf(owner_);
  // Brings the world point into the parent's space, where the anchored position is measured. A
  // top-level object has no parent, so the point is taken as it is.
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
  // Testing in local space lets one upright rectangle check serve rotated and scaled objects too.
  Affine inv = worldMatrix().Inverse();
  return rect().Contains(inv.Apply(world));
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  Vec2 parent = parentSize();
  // Solves SizeIn for the delta: a width of 150 in a parent 200 wide with anchors at 0 and 1 needs
  // 150 - 200 = -50.
  if (axis == 0) sizeDelta.x = size - parent.x * (anchorMax.x - anchorMin.x);
  else sizeDelta.y = size - parent.y * (anchorMax.y - anchorMin.y);
}

void RectTransform::SetWorldPlacement(Vec3 world, float worldRotation, Vec3 lossy) {
  const SceneObject* p = owner_.parent();
  float parentRotation = p ? p->transform.rotation() : 0;
  Vec3 parentLossy = p ? p->transform.lossyScale() : Vec3::one();
  // Under an ancestor scaled to 0 no local scale can give the wanted one, so the wanted value is
  // kept instead of dividing by zero.
  auto ratio = [](float a, float b) { return b == 0 ? a : a / b; };
  localRotation = worldRotation - parentRotation;
  localScale = {ratio(lossy.x, parentLossy.x), ratio(lossy.y, parentLossy.y), ratio(lossy.z, parentLossy.z)};
  SetPosition(world);
}
