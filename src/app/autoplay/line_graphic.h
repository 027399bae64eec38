#pragma once
#include <vector>

#include "platform/base/vec.h"
#include "platform/ui/graphic.h"

// A polyline of even width through points in its object's local units, with a square dot at each
// point: the lines of the balance report's chart.
class LineGraphic : public Graphic {
 public:
  std::vector<Vec2> points;
  float width = 3;
  float dotSize = 0;  // 0: no dots

  void BuildMeshes(MeshBuilder& out) const override;
};
