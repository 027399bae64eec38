#pragma once
#include <array>
#include <cstdint>

#include "platform/base/affine.h"
#include "platform/base/vec.h"
#include "platform/scene/rect_values.h"

class SceneObject;

// Placement of a scene object. Every transform is a rect transform: anchors in the parent's
// rectangle, a pivot, a size delta and an anchored position, plus local scale and a rotation
// about z (the RectValues). World values are computed from the parent chain on demand, so the
// fields may be set directly: each transform keeps its size, local matrix and world matrix with
// the values and the parent's state they were worked out from, and works them out again only
// when one of those differs. Checking is a comparison per ancestor, with no trigonometry and no
// product, and a scene that holds still for a while (see HoldStill) is checked once per object.
class RectTransform : public RectValues {
 public:
  explicit RectTransform(SceneObject& owner) : owner_(owner) {}
  RectTransform(const RectTransform&) = delete;
  RectTransform& operator=(const RectTransform&) = delete;

  SceneObject& owner() const { return owner_; }

  // The rectangle's size: the parent's size spanned by the anchors plus the size delta.
  Vec2 size() const;
  // The rectangle in local units, relative to the pivot.
  Rect rect() const;
  Vec3 localPosition() const;
  void SetLocalPosition(Vec3 p);

  Affine localMatrix() const;
  Affine worldMatrix() const;
  Vec3 position() const;
  void SetPosition(Vec3 world);
  // The product of the scales up the chain (exact while no ancestor is rotated).
  Vec3 lossyScale() const;
  // World rotation about z in degrees.
  float rotation() const;

  Vec2 TransformPoint(Vec2 local) const { return worldMatrix().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return worldMatrix().Inverse().Apply(world); }
  // Bottom-left, top-left, top-right, bottom-right, in world units.
  std::array<Vec2, 4> GetWorldCorners() const;
  // The tutorial's mask lets taps through inside its raycast rectangle with this.
  bool ContainsWorldPoint(Vec2 world) const;
  // Changes the size delta so that the rectangle gets this size along x (0) or y (1).
  void SetSizeWithCurrentAnchors(int axis, float size);

  // Sets the local values so that the world position, rotation and scale become these.
  void SetWorldPlacement(Vec3 position, float rotation, Vec3 lossyScale);
  Vec2 anchorReference() const;
  Vec2 parentSize() const;

  // While one is alive, no transform of the scene may change: a transform checked once is
  // taken as it stands until it ends. The draw stage, which only reads placements, holds one,
  // so that drawing an object checks its own values only, not its whole parent chain again.
  class HoldStill {
   public:
    HoldStill();
    ~HoldStill();
    HoldStill(const HoldStill&) = delete;
    HoldStill& operator=(const HoldStill&) = delete;

   private:
    std::uint64_t outer_;
  };

 private:
  // What the values and the parent's state gave, last time they were worked out.
  struct Placement {
    RectValues values;
    std::uint64_t stamp = 0;        // unique to this state of the transform and its chain; 0: none yet
    std::uint64_t parentStamp = 0;  // the parent's stamp it was worked out under; 0: no parent
    std::uint64_t checkedIn = 0;    // the still spell it was last checked in
    Vec2 size;
    Affine local;
    Affine world;
    bool worldReady = false;
  };
  // Brought up to date with the values and the chain above, which is checked first.
  const Placement& placement() const;
  // Brought up to date under a parent whose placement is (null: at the top).
  const Placement& CheckUnder(const Placement* above) const;

  SceneObject& owner_;
  mutable Placement placement_;
};
