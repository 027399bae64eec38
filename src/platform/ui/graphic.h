#pragma once
#include "platform/base/vec.h"
#include "platform/render/mesh_builder.h"
#include "platform/scene/component.h"

// A component that draws: it builds its own meshes in its object's local units and can be the
// target of a pointer raycast. The renderer multiplies its colour by the fade-group alpha above.
class Graphic : public Component {
 public:
  Graphic() : Component(Role::Graphic) {}

  Color color = Color::white();
  bool raycastTarget = true;

  // Default: one flat rectangle over the object's rect in `color`.
  virtual void BuildMeshes(MeshBuilder& out) const;
  // A further filter for pointer hits inside the rectangle; a hole lets clicks through.
  virtual bool IsRaycastLocationValid(Vec2 worldPoint) const;
  // Marks the mesh for a rebuild by graphics that cache it between frames (MeshGraphic).
  void SetVerticesDirty() { verticesDirty_ = true; }
  bool verticesDirty() const { return verticesDirty_; }
  // Const because a caching graphic rebuilds while it is drawn, and drawing reads it as const.
  void ClearVerticesDirty() const { verticesDirty_ = false; }

 private:
  mutable bool verticesDirty_ = true;
};
