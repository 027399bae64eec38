#include "platform/ui/changed_area.h"

#include <algorithm>
#include <cmath>

namespace {
// More commands added or dropped than this in a frame (a panel coming in), and the frame is
// painted whole: most of it changes anyway.
constexpr int kMostEdits = 64;
// More rectangles than this are merged into fewer: every one costs a walk over the list.
constexpr std::size_t kMostRects = 6;
// Rectangles this close are painted as one.
constexpr int kNear = 8;

using Box = ChangedArea::Rect;

Box Union(const Box& a, const Box& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
long Pixels(const Box& r) { return long(r.x1 - r.x0) * long(r.y1 - r.y0); }
bool Near(const Box& a, const Box& b) {
  return a.x0 <= b.x1 + kNear && b.x0 <= a.x1 + kNear && a.y0 <= b.y1 + kNear && b.y0 <= a.y1 + kNear;
}
}  // namespace

ChangedArea::Rect ChangedArea::Touched(const DrawList& list, const DrawList::Command& c) {
  const auto [x0, y0, x1, y1] = list.ExtentOf(c);
  // Turned copies and triangles are rounded by the rasteriser in ways of its own: a pixel more
  // on every side.
  float margin = c.kind == DrawList::Kind::Fill || c.kind == DrawList::Kind::Copy ? 0.f : 1.f;
  auto lo = [&](float v) { return int(std::clamp(std::floor(v - margin), -1e6f, 1e6f)); };
  auto hi = [&](float v) { return int(std::clamp(std::ceil(v + margin), -1e6f, 1e6f)); };
  Rect r{std::max(lo(x0), 0), std::max(lo(y0), 0), std::min(hi(x1), list.width), std::min(hi(y1), list.height)};
  if (c.clipped) {
    r = r.Overlap(c.clip);
  }
  return r.empty() ? Rect{} : r;
}

bool ChangedArea::Same(const DrawList& a, const DrawList::Command& ca, const DrawList& b, const DrawList::Command& cb) {
  if (ca.kind != DrawList::Kind::Triangles || cb.kind != DrawList::Kind::Triangles) return ca == cb;
  // The same triangles stand at other places in the two lists' vertices.
  DrawList::Command ta = ca, tb = cb;
  ta.firstVertex = tb.firstVertex = ta.firstIndex = tb.firstIndex = 0;
  if (!(ta == tb)) return false;
  auto vertex = [](const DrawList& l, const DrawList::Command& c) { return l.vertices.begin() + c.firstVertex; };
  auto index = [](const DrawList& l, const DrawList::Command& c) { return l.indices.begin() + c.firstIndex; };
  return std::equal(vertex(a, ca), vertex(a, ca) + ca.vertexCount, vertex(b, cb)) &&
         std::equal(index(a, ca), index(a, ca) + ca.indexCount, index(b, cb));
}

ChangedArea::ChangedArea() {
  const std::size_t width = 2 * std::size_t(kMostEdits) + 3;
  rects_.reserve(std::size_t(kMostRects) + 1);
  reach_.reserve(width);
  trace_.reserve((std::size_t(kMostEdits) + 1) * width);
}

void ChangedArea::Add(Rect r) {
  if (r.empty()) return;
  // What lies over or beside another is painted with it, and never twice.
  for (std::size_t i = 0; i < rects_.size();) {
    if (Near(rects_[i], r)) {
      r = Union(r, rects_[i]);
      rects_.erase(rects_.begin() + long(i));
      i = 0;
    } else {
      ++i;
    }
  }
  rects_.push_back(r);
  if (rects_.size() <= kMostRects) return;
  // The two whose union adds the fewest pixels become one.
  std::size_t bestI = 0, bestJ = 1;
  long best = -1;
  for (std::size_t i = 0; i < rects_.size(); ++i)
    for (std::size_t j = i + 1; j < rects_.size(); ++j) {
      long added = Pixels(Union(rects_[i], rects_[j])) - Pixels(rects_[i]) - Pixels(rects_[j]);
      if (best < 0 || added < best) best = added, bestI = i, bestJ = j;
    }
  Rect merged = Union(rects_[bestI], rects_[bestJ]);
  rects_.erase(rects_.begin() + long(bestJ));
  rects_.erase(rects_.begin() + long(bestI));
  Add(merged);
}

bool ChangedArea::Compare(const DrawList& before, const DrawList& after, const std::vector<SDL_Texture*>& fresh) {
  rects_.clear();
  share_ = 0;
  if (before.width != after.width || before.height != after.height || !(before.background == after.background))
    return false;
  const auto& a = before.commands;
  const auto& b = after.commands;
  auto same = [&](int i, int j) {
    const DrawList::Command& c = a[std::size_t(i)];
    if (c.texture && std::find(fresh.begin(), fresh.end(), c.texture) != fresh.end()) return false;
    return Same(before, c, after, b[std::size_t(j)]);
  };
  // What the two begin and end with in common needs no search.
  int first = 0, n = int(a.size()), m = int(b.size());
  while (first < n && first < m && same(first, first)) ++first;
  while (n > first && m > first && same(n - 1, m - 1)) --n, --m;
  const int rows = n - first, cols = m - first;

  // The fewest commands dropped from `before` and added from `after` that leave the rest the
  // same: a walk over diagonals k = x - y, `reach_` holding the furthest x on each.
  const int most = std::min(rows + cols, kMostEdits), width = 2 * most + 1;
  reach_.assign(std::size_t(width + 2), 0);
  trace_.clear();
  int edits = -1;
  for (int d = 0; d <= most && edits < 0; ++d) {
    for (int k = -d; k <= d; k += 2) {
      int* v = reach_.data() + most + 1;
      int x = (k == -d || (k != d && v[k - 1] < v[k + 1])) ? v[k + 1] : v[k - 1] + 1;
      int y = x - k;
      while (x < rows && y < cols && same(first + x, first + y)) ++x, ++y;
      v[k] = x;
      if (x >= rows && y >= cols) edits = d;
    }
    trace_.insert(trace_.end(), reach_.begin(), reach_.end());
  }
  if (edits < 0) return false;

  // Back from the end, each step's one command dropped or added is changed.
  int x = rows, y = cols;
  for (int d = edits; d > 0; --d) {
    const int* v = trace_.data() + std::size_t(d - 1) * std::size_t(width + 2) + most + 1;
    int k = x - y;
    bool down = k == -d || (k != d && v[k - 1] < v[k + 1]);
    int previousK = down ? k + 1 : k - 1;
    int px = v[previousK], py = px - previousK;
    if (down) Add(Touched(after, b[std::size_t(first + py)]));
    else Add(Touched(before, a[std::size_t(first + px)]));
    x = px, y = py;
  }
  long pixels = 0;
  for (const Rect& r : rects_) pixels += Pixels(r);
  share_ = float(pixels) / std::max(1.f, float(after.width) * float(after.height));
  return true;
}
