/*
 * Checks how two draw lists are compared to find the pixels a new frame must repaint. Each test
 * builds a before and an after list with Fill, AddTriangle and List and hands both to Compare,
 * which returns false when the whole frame counts as changed and otherwise leaves the differing
 * areas in rects(). The tests probe single pixels through Covers instead of expecting exact
 * rectangles, so the merging can be tuned without rewriting them.
 */
#include "platform/ui/changed_area.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
using Box = ChangedArea::Rect;

DrawList::Command Fill(float x, float y, float w, float h, std::uint8_t shade = 200) {
  DrawList::Command c;
  c.kind = DrawList::Kind::Fill;
  c.color = {shade, 0, 0, 255};
  c.x = x, c.y = y, c.w = w, c.h = h;
  return c;
}

// A triangle with corners (x, y), (x + 10, y), (x, y + 10), added to the end of the list.
void AddTriangle(DrawList& list, float x, float y) {
  DrawList::Command c;
  c.kind = DrawList::Kind::Triangles;
  // Taken before anything is pushed, so the offsets point at this triangle's own vertices and
  // indices.
  c.firstVertex = int(list.vertices.size());
  c.firstIndex = int(list.indices.size());
  c.vertexCount = c.indexCount = 3;
  for (Vec2 p : {Vec2{x, y}, Vec2{x + 10, y}, Vec2{x, y + 10}})
    list.vertices.push_back({p.x, p.y, {255, 255, 255, 255}});
  // Indices count from firstVertex, so each triangle holds the same 0, 1, 2 wherever it stands in
  // the list.
  list.indices.insert(list.indices.end(), {0, 1, 2});
  list.commands.push_back(c);
}

DrawList List(std::initializer_list<DrawList::Command> commands) {
  DrawList list;
  list.width = 200, list.height = 100;
  list.commands = commands;
  return list;
}

// Rectangles are half-open: x0 to x1 = 60 to 70 holds pixels 60 to 69.
bool Covers(const std::vector<Box>& rects, int x, int y) {
  for (const Box& r : rects)
    if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) return true;
  return false;
}
}  // namespace

// Every pixel a command left unmatched may touch is changed; far from them nothing is.
TEST(ChangedArea, CoversWhatDiffersAndLeavesTheRest) {
  struct Case {
    const char* name;
    DrawList before, after;
    std::vector<Vec2> changed, same;  // pixels
    // Textures passed to Compare as made since the earlier frame; a copy from one counts as
    // changed even when both commands are equal.
    std::vector<SDL_Texture*> fresh = {};
  };
  DrawList::Command clipped = Fill(100, 10, 80, 80);
  clipped.clipped = true;
  // The fill spans x 100 to 180 but the clip lets through 120 to 140, so moving the fill to x = 90
  // can change pixels inside the clip alone.
  clipped.clip = {120, 20, 140, 40};
  DrawList::Command clippedMoved = clipped;
  clippedMoved.x = 90;
  DrawList withTriangles = List({Fill(0, 0, 10, 10)}), triangleDropped = List({});
  AddTriangle(withTriangles, 20, 20);
  AddTriangle(withTriangles, 150, 60);
  // This triangle has firstVertex 3 in the other list and 0 here, so it matches only if its
  // corners are compared and not its offsets.
  AddTriangle(triangleDropped, 150, 60);
  // Never drawn from: only its address counts.
  SDL_Texture* picture = reinterpret_cast<SDL_Texture*>(&withTriangles);
  DrawList::Command copy = Fill(30, 30, 20, 20);
  copy.kind = DrawList::Kind::Copy;
  copy.texture = picture;
  // A move changes the old place and the new one: the fill going from x = 60 to 64 is probed at
  // 60, which just the old one covers, and at 73, which just the new one does.
  const Case cases[] = {
      {"the same",
       List({Fill(0, 0, 50, 50), Fill(10, 10, 20, 20)}),
       List({Fill(0, 0, 50, 50), Fill(10, 10, 20, 20)}),
       {},
       {{5, 5}, {15, 15}}},
      {"one moved among others",
       List({Fill(0, 0, 20, 20), Fill(60, 10, 10, 10), Fill(180, 80, 10, 10)}),
       List({Fill(0, 0, 20, 20), Fill(64, 10, 10, 10), Fill(180, 80, 10, 10)}),
       {{60, 10}, {73, 19}},
       {{5, 5}, {185, 85}, {100, 50}}},
      {"one added and one dropped",
       List({Fill(0, 0, 20, 20), Fill(150, 50, 10, 10)}),
       List({Fill(150, 50, 10, 10), Fill(90, 60, 5, 5)}),
       {{0, 0}, {19, 19}, {92, 62}},
       {{155, 55}, {50, 90}}},
      {"two overlapping swap their order",
       List({Fill(0, 0, 30, 30, 10), Fill(20, 20, 30, 30, 20)}),
       List({Fill(20, 20, 30, 30, 20), Fill(0, 0, 30, 30, 10)}),
       {{25, 25}},
       {{120, 80}}},
      {"a clipped one moves within its clip",
       List({clipped}),
       List({clippedMoved}),
       {{120, 20}, {139, 39}},
       {{100, 10}, {160, 60}}},
      {"triangles that only stand elsewhere in the list",
       withTriangles,
       triangleDropped,
       {{0, 0}, {22, 22}},
       {{152, 62}}},
      {"a picture from a texture made since",
       List({Fill(0, 0, 10, 10), copy}),
       List({Fill(0, 0, 10, 10), copy}),
       {{30, 30}, {49, 49}},
       {{5, 5}},
       {picture}},
  };
  // Shared by all cases, so rectangles left over from one comparison would show up in the next.
  ChangedArea area;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(area.Compare(c.before, c.after, c.fresh));
    for (Vec2 p : c.changed) EXPECT_TRUE(Covers(area.rects(), int(p.x), int(p.y))) << p.x << "," << p.y;
    for (Vec2 p : c.same) EXPECT_FALSE(Covers(area.rects(), int(p.x), int(p.y))) << p.x << "," << p.y;
    EXPECT_EQ(area.rects().empty(), c.changed.empty());
    // Painted once each: no two rectangles overlap.
    for (std::size_t i = 0; i < area.rects().size(); ++i)
      for (std::size_t j = i + 1; j < area.rects().size(); ++j) {
        const Box &a = area.rects()[i], &b = area.rects()[j];
        EXPECT_TRUE(a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0);
      }
  }
}

TEST(ChangedArea, AFrameOfAnotherSizeOrBackgroundOrFullOfChangesIsChangedWhole) {
  ChangedArea area;
  DrawList before = List({Fill(0, 0, 10, 10)}), after = before;
  after.width = 300;
  EXPECT_FALSE(area.Compare(before, after));
  // Start again from an equal list, so that each check has a single difference.
  after = before;
  after.background = {0, 0, 80, 255};
  EXPECT_FALSE(area.Compare(before, after));
  // A panel coming in: more new commands than are worth matching one by one.
  after = before;
  // These fills cover just 100 of the 20000 pixels: their number decides here, not their area.
  for (int i = 0; i < 100; ++i) after.commands.push_back(Fill(float(i), 50, 1, 1));
  EXPECT_FALSE(area.Compare(before, after));
}

// Many small changes come out as a few rectangles, none overlapping, that still hold them all.
TEST(ChangedArea, ManyChangesAreMergedIntoFewRectangles) {
  DrawList before = List({}), after = List({});
  for (int i = 0; i < 12; ++i) {
    before.commands.push_back(Fill(float(i * 16), float(i * 8), 4, 4));
    // Each fill moves up by 2, so its old and new rows together run from i * 8 to i * 8 + 5.
    after.commands.push_back(Fill(float(i * 16), float(i * 8 + 2), 4, 4));
  }
  ChangedArea area;
  ASSERT_TRUE(area.Compare(before, after));
  EXPECT_LE(area.rects().size(), 6u);
  for (int i = 0; i < 12; ++i) {
    EXPECT_TRUE(Covers(area.rects(), i * 16, i * 8));
    EXPECT_TRUE(Covers(area.rects(), i * 16 + 3, i * 8 + 5));
  }
  // One rectangle round all twelve would take 180 x 94 of the 200 x 100 pixels, about 85 %, so
  // merging has to stop well short of that.
  EXPECT_LT(area.share(), 0.5f);
}
