#pragma once
#include <cstddef>
#include <vector>

#include "platform/base/affine.h"
#include "platform/render/mesh.h"

// Collects the meshes of one graphic. Meshes are pooled: the renderer reuses them frame after
// frame, so a warm frame allocates nothing. A graphic may add several meshes, each with its own
// texture and its own placement relative to the graphic's object.
class MeshBuilder {
 public:
  struct Entry {
    Mesh mesh;
    Affine local;  // from the mesh's coordinates to the graphic object's local units
  };

  Mesh& Begin(const TextureSource* texture, const Affine& local = {}) {
    if (used_ == entries_.size()) entries_.emplace_back();
    Entry& e = entries_[used_++];
    e.mesh.Clear();
    e.mesh.texture = texture;
    e.local = local;
    return e.mesh;
  }
  void Reset() { used_ = 0; }
  std::size_t size() const { return used_; }
  const Entry& operator[](std::size_t i) const { return entries_[i]; }

 private:
  std::vector<Entry> entries_;
  std::size_t used_ = 0;
};
