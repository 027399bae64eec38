/*
 * Drawing and direct reads both go through mesh(), which rebuilds the kept mesh when it is stale
 * and records the rectangle and colour it used.
 */
#include "platform/ui/mesh_graphic.h"

#include "platform/render/mesh_builder.h"
#include "platform/scene/scene_object.h"

void MeshGraphic::BuildMeshes(MeshBuilder& out) const {
  const Mesh& kept = mesh();
  Mesh& drawn = out.Begin(nullptr);
  // Assignment reuses the pooled mesh's storage, so a steady frame allocates nothing.
  drawn.vertices = kept.vertices;
  drawn.indices = kept.indices;
}

const Mesh& MeshGraphic::mesh() const {
  if (!outOfDate()) return mesh_;
  mesh_.Clear();
  PopulateMesh(mesh_);
  builtRect_ = transform().rect();
  builtColor_ = color;
  ClearVerticesDirty();
  ++builds_;
  return mesh_;
}

bool MeshGraphic::outOfDate() const {
  // The build count covers the first call, before any rectangle or colour was recorded.
  return builds_ == 0 || verticesDirty() || builtRect_ != transform().rect() || builtColor_ != color;
}

void MeshGraphic::PopulateMesh(Mesh& mesh) const { mesh.AddQuad(transform().rect(), color); }
