/*
 * Draws each segment as its own untextured rectangle, without joining corners, then lays the dots
 * on top.
 */
#include "app/autoplay/line_graphic.h"

#include <cmath>

void LineGraphic::BuildMeshes(MeshBuilder& out) const {
  Mesh& mesh = out.Begin(nullptr);
  const float half = width / 2;
  for (std::size_t i = 1; i < points.size(); ++i) {
    Vec2 a = points[i - 1], b = points[i];
    float dx = b.x - a.x, dy = b.y - a.y;
    float length = std::sqrt(dx * dx + dy * dy);
    // Repeated points have no direction, and dividing by their length would divide by zero.
    if (length <= 0) continue;
    // Across the segment, half the width to each side.
    Vec2 side{-dy / length * half, dx / length * half};
    // From (0, 0) to (10, 0) at width 3, `side` is (0, 1.5), so the rectangle spans y from -1.5 to
    // 1.5.
    int v0 = mesh.AddVertex({a.x + side.x, a.y + side.y}, color);
    int v1 = mesh.AddVertex({b.x + side.x, b.y + side.y}, color);
    int v2 = mesh.AddVertex({b.x - side.x, b.y - side.y}, color);
    int v3 = mesh.AddVertex({a.x - side.x, a.y - side.y}, color);
    mesh.AddTriangle(v0, v1, v2);
    mesh.AddTriangle(v0, v2, v3);
  }
  if (dotSize <= 0) return;
  for (Vec2 p : points) mesh.AddQuad({p.x - dotSize / 2, p.y - dotSize / 2, dotSize, dotSize}, color);
}
