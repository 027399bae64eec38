#pragma once
#include <vector>

#include "platform/base/vec.h"

class TextureSource;

struct UIVertex {
  Vec2 position;  // local units of the graphic's object
  Color color;
  Vec2 uv;
};

// Triangles of one graphic with one texture (or none: flat colour).
class Mesh {
 public:
  std::vector<UIVertex> vertices;
  std::vector<int> indices;
  const TextureSource* texture = nullptr;

  void Clear() {
    vertices.clear();
    indices.clear();
    texture = nullptr;
  }
  int AddVertex(Vec2 position, Color color, Vec2 uv = {}) {
    vertices.push_back({position, color, uv});
    return static_cast<int>(vertices.size()) - 1;
  }
  void AddTriangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
  // A rectangle with texture coordinates from `uv` (0..1, v up).
  void AddQuad(Rect r, Color color, Rect uv = {0, 0, 1, 1}) {
    int a = AddVertex(r.min(), color, uv.min());
    int b = AddVertex({r.x, r.y + r.height}, color, {uv.x, uv.y + uv.height});
    int c = AddVertex(r.max(), color, uv.max());
    int d = AddVertex({r.x + r.width, r.y}, color, {uv.x + uv.width, uv.y});
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
  }
};
