#pragma once
#include "platform/render/mesh.h"
#include "platform/ui/graphic.h"

// A graphic that builds its own mesh and keeps it: it builds it again only once it has been
// marked dirty (SetVerticesDirty) or its rectangle or colour have changed, so a mesh is remade
// when what it is made from changes rather than every frame. A subclass fills the mesh in
// PopulateMesh; the mesh is built when it is drawn or asked for, whichever comes first.
class MeshGraphic : public Graphic {
 public:
  // Hands the kept mesh to the renderer, building it first if it is out of date.
  void BuildMeshes(MeshBuilder& out) const final;
  // The kept mesh, built first if it is out of date.
  const Mesh& mesh() const;
  // How many times the mesh has been built so far.
  int meshBuilds() const { return builds_; }

 protected:
  // Fills `mesh`, handed over empty and untextured, in the object's local units. By default
  // one flat rectangle over the object's rect in `color`.
  virtual void PopulateMesh(Mesh& mesh) const;

 private:
  bool outOfDate() const;

  mutable Mesh mesh_;
  mutable Rect builtRect_;
  mutable Color builtColor_;
  mutable int builds_ = 0;
};
