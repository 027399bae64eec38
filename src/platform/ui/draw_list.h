#pragma once
#include <cstdint>
#include <vector>

#include "platform/base/vec.h"

struct SDL_Texture;

// One frame's drawing as the renderer will paint it, in painter's order: plain rectangles and
// pictures as rectangles, everything else as triangles. It holds values only (window pixels,
// colours, texture handles), so two frames compare equal exactly when they would paint the
// same pixels, and the renderer can keep last frame's list to see whether anything changed.
// Cleared and refilled every frame, it keeps its memory, so a steady scene allocates nothing.
class DrawList {
 public:
  enum class Kind : std::uint8_t {
    Fill,        // a flat rectangle
    Copy,        // a picture's source rectangle into an upright rectangle
    TurnedCopy,  // the same turned by quarter turns and mirrored (angle, flip)
    Triangles,   // anything else: rotated, shaded per corner, with holes
  };
  // Window pixels, y down, exclusive ends.
  struct Clip {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const Clip&) const = default;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    // The pixels both hold (empty when none).
    Clip Overlap(const Clip& o) const {
      return {x0 > o.x0 ? x0 : o.x0, y0 > o.y0 ? y0 : o.y0, x1 < o.x1 ? x1 : o.x1, y1 < o.y1 ? y1 : o.y1};
    }
  };
  struct Command {
    Kind kind = Kind::Fill;
    std::uint8_t flip = 0;  // bit 0: mirrored left to right, bit 1: top to bottom
    bool clipped = false;
    Color32 color;
    SDL_Texture* texture = nullptr;
    int sx = 0, sy = 0, sw = 0, sh = 0;  // source rectangle in texture pixels
    float x = 0, y = 0, w = 0, h = 0;    // destination in window pixels, before the turn
    float angle = 0;                     // degrees clockwise on screen, about the centre
    Clip clip;
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // Triangles
    bool operator==(const Command&) const = default;
  };
  struct Vertex {
    float x = 0, y = 0;  // window pixels, y down
    Color32 color;
    float u = 0, v = 0;  // texture coordinates, v down
    bool operator==(const Vertex&) const = default;
  };

  // Where a command lies on the window once turned (the vertices' box for triangles), before
  // its clip and the window's edges.
  struct Extent {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  Extent ExtentOf(const Command& c) const;

  void Clear() {
    commands.clear();
    vertices.clear();
    indices.clear();
  }
  bool operator==(const DrawList&) const = default;

  int width = 0, height = 0;  // of the target
  Color32 background{0, 0, 0, 255};
  std::vector<Command> commands;
  std::vector<Vertex> vertices;
  std::vector<int> indices;  // of Triangles, counted from the command's first vertex
};
