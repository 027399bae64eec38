#include "platform/scene/rect_transform.h"

#include <array>
#include <vector>

#include "platform/scene/scene_object.h"

namespace {
const RectTransform* ParentOf(const SceneObject& o) {
  SceneObject* p = o.parent();
  return p ? &p->transform : nullptr;
}

// The transforms from the top-level one down to a given one. Sizes and matrices are worked out
// top-down along it, so each ancestor is visited once per call rather than once per level below
// it, and no call recurses.
class Chain {
 public:
  explicit Chain(const RectTransform& last) {
    for (const RectTransform* t = &last; t; t = ParentOf(t->owner())) {
      if (count_ < inline_.size()) inline_[count_] = t;
      else more_.push_back(t);
      ++count_;
    }
  }
  std::size_t size() const { return count_; }
  // From the top: 0 is the top-level transform.
  const RectTransform& operator[](std::size_t fromTop) const {
    std::size_t fromLast = count_ - 1 - fromTop;
    return fromLast < inline_.size() ? *inline_[fromLast] : *more_[fromLast - inline_.size()];
  }

 private:
  std::array<const RectTransform*, 32> inline_{};
  std::vector<const RectTransform*> more_;
  std::size_t count_ = 0;
};

Vec2 SizeIn(Vec2 parentSize, const RectValues& v) { return parentSize.scaled(v.anchorMax - v.anchorMin) + v.sizeDelta; }

Vec2 AnchorReferenceIn(const RectValues& parent, Vec2 parentSize, const RectValues& v) {
  Rect pr{-parent.pivot.x * parentSize.x, -parent.pivot.y * parentSize.y, parentSize.x, parentSize.y};
  Vec2 at = v.anchorMin + (v.anchorMax - v.anchorMin).scaled(v.pivot);
  return pr.min() + pr.size().scaled(at);
}

// The size of `chain[upTo]`.
Vec2 SizeAlong(const Chain& chain, std::size_t upTo) {
  Vec2 s{};
  for (std::size_t i = 0; i <= upTo; ++i) s = SizeIn(s, chain[i]);
  return s;
}
}  // namespace

Vec2 RectTransform::parentSize() const {
  Chain chain(*this);
  return chain.size() < 2 ? Vec2{} : SizeAlong(chain, chain.size() - 2);
}

Vec2 RectTransform::size() const {
  Chain chain(*this);
  return SizeAlong(chain, chain.size() - 1);
}

Rect RectTransform::rect() const {
  Vec2 s = size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vec2 RectTransform::anchorReference() const {
  const RectTransform* p = ParentOf(owner_);
  if (!p) return {};
  return AnchorReferenceIn(*p, p->size(), *this);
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
  Chain chain(*this);
  // Sizes top-down first; the matrices then multiply bottom-up, in the order they always have.
  // The sizes of a chain of usual depth stay on the stack: the renderer asks every frame.
  std::array<Vec2, 32> inlineSizes;
  std::vector<Vec2> moreSizes(chain.size() > inlineSizes.size() ? chain.size() : 0);
  Vec2* sizes = moreSizes.empty() ? inlineSizes.data() : moreSizes.data();
  for (std::size_t i = 0; i < chain.size(); ++i) sizes[i] = SizeIn(i == 0 ? Vec2{} : sizes[i - 1], chain[i]);
  Affine m;
  for (std::size_t i = chain.size(); i-- > 0;) {
    const RectTransform& t = chain[i];
    Vec2 reference = i == 0 ? Vec2{} : AnchorReferenceIn(chain[i - 1], sizes[i - 1], t);
    Affine local = Affine::TRS(reference + t.anchoredPosition, t.localRotation, {t.localScale.x, t.localScale.y});
    m = i + 1 == chain.size() ? local : local * m;
  }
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
