#pragma once
#include "platform/base/vec.h"
#include "platform/scene/ref.h"
#include "platform/ui/mesh_graphic.h"

class SceneObject;

// A dimming layer: it covers its whole rectangle in its colour except for a rectangular hole
// cut around a target rectangle, which it follows frame by frame, and it takes the clicks over
// it except inside a second rectangle, where they reach what lies beneath. The hole that is
// drawn and the place that lets clicks through are set apart: the first is the target with
// everything active below it, the second the raycast rectangle exactly. The first level's guide
// lays one over the screen.
class NoviceGuideMask : public MeshGraphic {
 public:
  // Set on the template; both may be empty (no hole; no click gets through).
  Ref<SceneObject> _HollowingOutTarget;
  Ref<SceneObject> _RaycastTarget;

  // Cuts the hole around `target` from now on (null: no hole), at once.
  void SetTarget(SceneObject* target);
  // Outside the raycast rectangle the mask is hit; inside it the click goes through.
  bool IsRaycastLocationValid(Vec2 worldPoint) const override;

 protected:
  void Awake() override;
  void Update() override;
  void PopulateMesh(Mesh& mesh) const override;

 private:
  void _RefreshView();
  // Keeps the hole's corners, in the mask's local units; a change within the tolerance is none,
  // so a hole that stays put never rebuilds the mesh.
  void _SetTarget(Vec3 tarMin, Vec3 tarMax);
  // The smallest box, in the mask's local units, around the target's rectangle and every
  // active rectangle below it.
  void RelativeBounds(const SceneObject& object, Vec2& lo, Vec2& hi) const;

  Vec3 _targetMin;
  Vec3 _targetMax;
  bool _canRefresh = true;
  Ref<SceneObject> _cacheTrans;  // the mask's own object, taken when it is made
};
