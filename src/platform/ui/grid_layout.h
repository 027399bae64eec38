#pragma once
#include <cstdint>
#include <vector>

#include "platform/base/vec.h"
#include "platform/scene/component.h"
#include "platform/ui/alignment.h"

// Places the active children of its object in cells of a fixed size, a fixed number of columns
// wide, in sibling order row by row from the top-left, within the padding and with spacing
// between cells. Each child is anchored at its parent's top-left corner (anchors (0, 1)), gets the
// cell size as its size delta and an anchored position that puts its rect on the cell; its own
// pivot, scale and rotation are kept, so it still scales about its pivot. When there are fewer
// children than the rect holds, the block of cells sits in the rect by childAlignment.
// The layout runs in the layout stage whenever the cells, the object's size or the sequence of
// active children has changed; switched off, it leaves the children where they are.
class GridLayout : public Component {
 public:
  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const Padding&) const = default;
  };
  using Alignment = ::Alignment;

  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Padding padding;
  int columnCount = 1;  // below 1 counts as 1
  Alignment childAlignment = Alignment::UpperLeft;

  int activeChildCount() const;
  // The size that holds every row: all the columns, and as many rows as the children fill.
  Vec2 contentSize() const;
  // Lays out at the next layout stage even if nothing seems changed (a child's pivot was moved).
  void SetDirty() { dirty_ = true; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class LayoutService;
  int columns() const { return columnCount < 1 ? 1 : columnCount; }
  bool Changed() const;
  void LayoutIfChanged();
  void Place();

  // What the last layout was made for.
  std::vector<std::uint64_t> placed_;
  Vec2 placedSize_, placedCell_, placedSpacing_;
  Padding placedPadding_;
  int placedColumns_ = 0;
  Alignment placedAlignment_ = Alignment::UpperLeft;
  bool dirty_ = true;
};
