/*
 * Arranges active children in a grid and redoes the work only when something it depends on differs
 * from the last pass. The layout service calls LayoutIfChanged, which compares the current inputs
 * with the placed copies and runs Place on a difference. Place refreshes those copies before it
 * moves a child, so both methods must cover the same inputs. Padding also gets its own reader for
 * stored fields here.
 */
#include "platform/ui/grid_layout.h"

#include <algorithm>

#include "platform/scene/component_fields.h"
#include "platform/scene/engine.h"
#include "platform/ui/layout_service.h"

namespace {
// How far along the free space the block of cells sits, across (x) and down (y).
Vec2 AlignmentFraction(Alignment a) {
  return {static_cast<float>(AlignmentColumn(a)) * 0.5f, static_cast<float>(AlignmentRow(a)) * 0.5f};
}
}  // namespace

// Reads each child's own active flag, so the count stays the same while an ancestor is inactive.
int GridLayout::activeChildCount() const {
  int n = 0;
  for (const auto& c : sceneObject().children()) n += c->activeSelf() ? 1 : 0;
  return n;
}

Vec2 GridLayout::contentSize() const {
  int cols = columns();
  // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows. With no children it gives 0
  // rows, and the height is the padding alone.
  int rows = (activeChildCount() + cols - 1) / cols;
  auto span = [](int count, float cell, float gap) {
    return count > 0 ? static_cast<float>(count) * cell + static_cast<float>(count - 1) * gap : 0.f;
  };
  return {padding.left + padding.right + span(cols, cellSize.x, spacing.x),
          padding.top + padding.bottom + span(rows, cellSize.y, spacing.y)};
}

void GridLayout::OnEnable() {
  // Children may have been moved while the layout was off, which Changed cannot see, so enabling
  // forces a fresh pass.
  dirty_ = true;
  sceneObject().engine().service<LayoutService>().Add(this);
}

void GridLayout::OnDisable() {
  if (auto* layouts = sceneObject().engine().findService<LayoutService>()) layouts->Remove(this);
}

bool GridLayout::Changed() const {
  if (dirty_ || transform().size() != placedSize_ || cellSize != placedCell_ || spacing != placedSpacing_ ||
      !(padding == placedPadding_) || columns() != placedColumns_ || childAlignment != placedAlignment_)
    return true;
  // Compares the active children with the recorded serials in order, so adding, removing,
  // reordering or toggling a child counts as a change. A child's own position, size and pivot are
  // not looked at.
  std::size_t k = 0;
  for (const auto& c : sceneObject().children()) {
    if (!c->activeSelf()) continue;
    if (k >= placed_.size() || placed_[k] != c->serial()) return true;
    ++k;
  }
  // Catches children gone from the end, where every remaining one still matches.
  return k != placed_.size();
}

void GridLayout::LayoutIfChanged() {
  if (Changed()) Place();
}

void GridLayout::Place() {
  const RectTransform& self = transform();
  placed_.clear();
  for (const auto& c : sceneObject().children())
    if (c->activeSelf()) placed_.push_back(c->serial());
  // Recorded before the early return for no children, so an empty grid also counts as laid out and
  // is not redone each frame.
  placedSize_ = self.size();
  placedCell_ = cellSize;
  placedSpacing_ = spacing;
  placedPadding_ = padding;
  placedColumns_ = columns();
  placedAlignment_ = childAlignment;
  dirty_ = false;

  int count = static_cast<int>(placed_.size());
  if (count == 0) return;
  int cols = columns();
  // Only columns in use count towards the aligned block: 2 children in 5 columns are centred as a
  // pair. contentSize, by contrast, measures all the columns.
  int usedCols = std::min(cols, count);
  int rows = (count + cols - 1) / cols;
  Vec2 block{static_cast<float>(usedCols) * cellSize.x + static_cast<float>(usedCols - 1) * spacing.x,
             static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y};
  // A block larger than the room makes the difference below negative, so a centred block overhangs
  // both sides equally.
  Vec2 room{placedSize_.x - padding.left - padding.right, placedSize_.y - padding.top - padding.bottom};
  Vec2 along = AlignmentFraction(childAlignment);
  // Offsets from the top-left corner, x to the right and y downward.
  float startX = padding.left + (room.x - block.x) * along.x;
  float startY = padding.top + (room.y - block.y) * along.y;

  int k = 0;
  for (const auto& c : sceneObject().children()) {
    if (!c->activeSelf()) continue;
    RectTransform& t = c->transform;
    float left = startX + static_cast<float>(k % cols) * (cellSize.x + spacing.x);
    float top = startY + static_cast<float>(k / cols) * (cellSize.y + spacing.y);
    // With both anchors on one point, the size delta is the child's whole size.
    t.anchorMin = t.anchorMax = {0, 1};
    t.sizeDelta = cellSize;
    // The position is that of the pivot, with y upward from the top-left corner, hence the minus
    // sign and 1 - pivot.y. With 100-unit cells, spacing 10, 3 columns and a start of 0, child 4
    // has left and top 110; a central pivot puts it at (160, -160).
    t.anchoredPosition = {left + t.pivot.x * cellSize.x, -(top + (1 - t.pivot.y) * cellSize.y)};
    ++k;
  }
}

// Padding is written as an object of the sides it has: {"left": 8, "top": 12}.
template <>
struct FieldCodec<GridLayout::Padding> {
  static FieldBinder<GridLayout::Padding> Bind(const nlohmann::json& v, FieldReader& r) {
    if (!v.is_object()) r.Fail("expected an object of left, right, top and bottom, got " + JsonTypeName(v));
    GridLayout::Padding p;
    for (const auto& [key, value] : v.items()) {
      float* side = key == "left"     ? &p.left
                    : key == "right"  ? &p.right
                    : key == "top"    ? &p.top
                    : key == "bottom" ? &p.bottom
                                      : nullptr;
      // Opened before the checks so that their failures carry the side's name. The assignment
      // below relies on Fail not returning, since side is null for an unknown key.
      FieldPathScope scope(r, "." + key);
      if (!side) r.Fail("expected one of left, right, top and bottom");
      if (!value.is_number()) r.Fail("expected a number, got " + JsonTypeName(value));
      *side = value.get<float>();
    }
    return ConstantBinder(p);
  }
};

static const auto registered = ComponentRegistry::Define<GridLayout>("GridLayout")
                                   .field("cellSize", &GridLayout::cellSize)
                                   .field("spacing", &GridLayout::spacing)
                                   .field("padding", &GridLayout::padding)
                                   .field("columnCount", &GridLayout::columnCount)
                                   .field("childAlignment", &GridLayout::childAlignment);
