/*
 * Finds the upright box a draw command covers, from its rectangle or by scanning its vertices.
 */
#include "platform/ui/draw_list.h"

#include <algorithm>
#include <cmath>

DrawList::Extent DrawList::ExtentOf(const Command& c) const {
  // An odd count of quarter turns swaps the sides about the centre: 100 by 40 at (0, 0) spans (30,
  // -30) to (70, 70).
  if (c.kind == Kind::TurnedCopy && int(std::abs(c.angle) / 90) % 2 == 1) {
    const float cx = c.x + c.w / 2, cy = c.y + c.h / 2;
    return {cx - c.h / 2, cy - c.w / 2, cx + c.h / 2, cy + c.w / 2};
  }
  if (c.kind != Kind::Triangles) return {c.x, c.y, c.x + c.w, c.y + c.h};
  Extent e{1e30f, 1e30f, -1e30f, -1e30f};
  for (int k = 0; k < c.vertexCount; ++k) {
    const Vertex& v = vertices[std::size_t(c.firstVertex + k)];
    e = {std::min(e.x0, v.x), std::min(e.y0, v.y), std::max(e.x1, v.x), std::max(e.y1, v.y)};
  }
  return e;
}
