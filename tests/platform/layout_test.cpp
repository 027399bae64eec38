/*
 * Checks how grids place their children and how a fitted object takes its size from its grid. Each
 * test changes fields or children directly and calls Step, since layout happens during the frame
 * and not at the moment of the change. Results are compared as world rects with y pointing up, so
 * rows go down from the grid's top edge at y = 1000 in most tests. Children start with sizes
 * unlike the cells, which shows that the grid sets both size and position.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "canvas_scene.h"
#include "field_setter.h"
#include "platform/scene/component_fields.h"
#include "platform/scene/engine.h"
#include "platform/ui/content_size_fit.h"
#include "platform/ui/grid_layout.h"

// Lets gtest print a readable rect when a comparison fails. It is found through the namespace of
// Rect, so it stands outside the unnamed namespace below.
static void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}

namespace {

// The smallest upright box around the four world corners. Taking minima and maxima makes the
// result independent of the pivot and of the order of the corners.
Rect WorldRect(const SceneObject* o) {
  auto corners = o->transform.GetWorldCorners();
  Vec2 lo = corners[0], hi = corners[0];
  for (Vec2 c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

class LayoutTest : public CanvasScene {
 protected:
  // A grid 720 wide and 600 high whose top-left corner is at (0, 1000).
  GridLayout* MakeGrid(int children) {
    gridObject = Box("grid", {0, 400, 720, 600});
    auto* grid = gridObject->AddComponent<GridLayout>();
    grid->columnCount = 6;
    for (int i = 0; i < children; ++i) Box("c" + std::to_string(i), {0, 0, 10, 10}, gridObject);
    return grid;
  }

  // Counts inactive children too, so the index is the place among siblings and not the cell
  // number.
  SceneObject* Child(int i) const { return gridObject->child(i); }

  SceneObject* gridObject = nullptr;
};

// Cells go to active children only. Child 1 sits at x = 15 + 110 = 125 and the first row at y =
// 1000 - 30 - 120 = 850. With child 3 skipped, child 4 takes the fourth cell at 15 + 3 x 110 =
// 345, and child 7 opens the second row at 850 - 140 = 710.
TEST_F(LayoutTest, SixColumnGridPlacesActiveChildrenRowByRowFromTheTopLeft) {
  GridLayout* grid = MakeGrid(9);
  grid->cellSize = {100, 120};
  grid->spacing = {10, 20};
  grid->padding = {.left = 15, .right = 5, .top = 30, .bottom = 10};
  Child(3)->SetActive(false);
  // Unlike pivots must not shift the cells: the grid has to allow for each pivot when it sets the
  // position.
  Child(6)->transform.pivot = {0.5f, 0.5f};
  Child(7)->transform.pivot = {1, 0};
  Step();

  struct Case {
    int child;
    Rect world;
  };
  const Case cases[] = {
      {0, {15, 850, 100, 120}},  {1, {125, 850, 100, 120}}, {2, {235, 850, 100, 120}},
      {3, {0, 400, 10, 10}},  // inactive: left where it was
      {4, {345, 850, 100, 120}}, {5, {455, 850, 100, 120}}, {6, {565, 850, 100, 120}},
      {7, {15, 710, 100, 120}},  {8, {125, 710, 100, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "child " << c.child);
    EXPECT_EQ(WorldRect(Child(c.child)), c.world);
  }
  // Pivots are kept, so a child still scales about its own centre.
  EXPECT_EQ(Child(6)->transform.pivot, Vec2(0.5f, 0.5f));
}

// The block of used cells is aligned as a whole. Centred across, it starts at (720 - 320) / 2 =
// 200, and centred in height, its bottom is at 400 + (600 - 100) / 2 = 650. The third cell is
// always two strides of 110, so 220, to the right of the first.
TEST_F(LayoutTest, AlignmentPlacesAShortBlockOfCellsInTheRect) {
  using A = GridLayout::Alignment;
  struct Case {
    A alignment;
    Vec2 firstCell;  // world bottom-left of the first child
  };
  // Three cells of 100 with 10 between make a block 320 x 100 in the 720 x 600 rect.
  const Case cases[] = {
      {A::UpperLeft, {0, 900}},      {A::UpperCenter, {200, 900}}, {A::UpperRight, {400, 900}},
      {A::MiddleCenter, {200, 650}}, {A::LowerLeft, {0, 400}},     {A::LowerRight, {400, 400}},
  };
  GridLayout* grid = MakeGrid(3);
  grid->spacing = {10, 10};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "alignment " << static_cast<int>(c.alignment));
    grid->childAlignment = c.alignment;
    Step();
    EXPECT_EQ(WorldRect(Child(0)).min(), c.firstCell);
    EXPECT_EQ(WorldRect(Child(2)).min(), c.firstCell + Vec2(220, 0));
  }
  // Losing its last cell, the centred block narrows to 210 and moves right.
  grid->childAlignment = A::UpperCenter;
  // Lays out all three cells first, so that the next frame has to notice the lost child by itself.
  Step();
  Child(2)->SetActive(false);
  Step();
  EXPECT_EQ(WorldRect(Child(0)).min(), Vec2(255, 900));
}

TEST_F(LayoutTest, GridFollowsChildrenAddedRemovedAndDeactivated) {
  GridLayout* grid = MakeGrid(3);
  grid->columnCount = 2;
  SceneObject* a = Child(0);
  SceneObject* b = Child(1);
  SceneObject* c = Child(2);
  SceneObject* d = nullptr;
  // The expected rect of cell k in two columns. Cell 3 is column 1, row 1, so its corner is (100,
  // 800).
  auto cell = [](int k) {
    return Rect{static_cast<float>(k % 2) * 100.f, 900.f - static_cast<float>(k / 2) * 100.f, 100, 100};
  };
  struct Case {
    const char* what;
    std::function<void()> act;
    // A function and not a ready list, because d is null until the second step has created it.
    std::function<std::vector<SceneObject*>()> cells;
  };
  // The steps build on one another and must stay in this order. Cells follow sibling order, so a
  // reactivated child returns to its old cell and does not go to the end.
  const Case cases[] = {
      // A table reads best as laid out by hand.
      // clang-format off
      {"first layout", [] {}, [&] { return std::vector{a, b, c}; }},
      {"child added", [&] { d = Box("d", {0, 0, 5, 5}, gridObject); }, [&] { return std::vector{a, b, c, d}; }},
      {"child deactivated", [&] { a->SetActive(false); }, [&] { return std::vector{b, c, d}; }},
      {"child reactivated", [&] { a->SetActive(true); }, [&] { return std::vector{a, b, c, d}; }},
      {"child destroyed", [&] { b->Destroy(); }, [&] { return std::vector{a, c, d}; }},
      {"child moved first", [&] { d->SetAsFirstSibling(); }, [&] { return std::vector{d, a, c}; }},
      // clang-format on
  };
  for (const Case& step : cases) {
    SCOPED_TRACE(step.what);
    step.act();
    Step();
    std::vector<SceneObject*> expected = step.cells();
    for (std::size_t k = 0; k < expected.size(); ++k) {
      SCOPED_TRACE(testing::Message() << "cell " << k);
      EXPECT_EQ(WorldRect(expected[k]), cell(static_cast<int>(k)));
    }
  }
}

TEST_F(LayoutTest, GridSwitchedOffLeavesChildrenWhereTheyAre) {
  GridLayout* grid = MakeGrid(3);
  Step();
  Rect secondCell = WorldRect(Child(1));
  grid->SetEnabled(false);
  // While the grid is off, neither a lost child, a new cell size nor an added child may move
  // anything. The added box keeps its own place, 20 above the grid's bottom at 400.
  Child(0)->SetActive(false);
  grid->cellSize = {50, 50};
  SceneObject* added = Box("added", {300, 20, 30, 30}, gridObject);
  Step(2);
  EXPECT_EQ(WorldRect(Child(1)), secondCell);
  EXPECT_EQ(WorldRect(added), (Rect{300, 420, 30, 30}));

  grid->SetEnabled(true);
  Step();
  // Switching the grid on applies all the waiting changes at once. Child 0 is inactive, so child 1
  // takes the first cell and the added box the third, at x = 2 x 50 = 100.
  EXPECT_EQ(WorldRect(Child(1)), (Rect{0, 950, 50, 50}));
  EXPECT_EQ(WorldRect(added), (Rect{100, 950, 50, 50}));
}

TEST_F(LayoutTest, ContentSizeFitHoldsEveryRow) {
  GridLayout* grid = MakeGrid(0);
  grid->cellSize = {100, 120};
  grid->spacing = {10, 20};
  grid->padding = {.left = 15, .right = 5, .top = 30, .bottom = 10};
  // Hung from its top edge at y = 1000, so it grows downward.
  gridObject->transform.pivot = {0, 1};
  gridObject->transform.anchoredPosition = {0, 1000};
  auto* fit = gridObject->AddComponent<ContentSizeFit>();
  fit->fitWidth = true;

  struct Case {
    int children;
    Vec2 size;
  };
  // Six columns: 15 + 5 + 6 x 100 + 5 x 10 = 670 across; 30 + 10 + rows x 120 + gaps x 20 down.
  const Case cases[] = {{0, {670, 40}},  {1, {670, 160}},  {6, {670, 160}},
                        {7, {670, 300}}, {13, {670, 440}}, {2, {670, 160}}};
  // The count goes up and down between cases, so the size must shrink as well as grow. Destroy has
  // to lower childCount at once, or the first loop would not end.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.children << " children");
    while (gridObject->childCount() > c.children) gridObject->child(gridObject->childCount() - 1)->Destroy();
    while (gridObject->childCount() < c.children) Box("c", {0, 0, 1, 1}, gridObject);
    Step();
    EXPECT_EQ(gridObject->transform.size(), c.size);
    EXPECT_EQ(WorldRect(gridObject).max().y, 1000);
    if (c.children > 0) {
      EXPECT_EQ(WorldRect(Child(0)), (Rect{15, 850, 100, 120}));
    }
  }

  // Three columns would need only 340 across, but with fitWidth off the width stays at 670. The
  // two children left from the last case still fit in one row.
  fit->fitWidth = false;
  grid->columnCount = 3;
  Step();
  EXPECT_EQ(gridObject->transform.size(), Vec2(670, 160));
  // Two more children would need a second row, but with the grid off the fit holds still.
  grid->SetEnabled(false);
  Box("c", {0, 0, 1, 1}, gridObject);
  Box("c", {0, 0, 1, 1}, gridObject);
  Step();
  EXPECT_EQ(gridObject->transform.size(), Vec2(670, 160));
}

// One Step must settle both grids. The outer one makes the inner object 600 x 200 with its top at
// 1280, and the inner one then puts its cell at x = 600 - 50 = 550 and y = 1280 - 50 = 1230. Run
// the other way round, the cell would be placed in the old 10 x 10 rect.
TEST_F(LayoutTest, OuterLayoutsRunBeforeInnerOnesInTheSameFrame) {
  // The inner grid joins first, yet it must see the size the outer grid gives its object.
  SceneObject* outerObject = Box("outer", {0, 0, 720, 1280});
  SceneObject* innerObject = Box("inner", {0, 0, 10, 10}, outerObject);
  auto* inner = innerObject->AddComponent<GridLayout>();
  inner->columnCount = 3;
  inner->cellSize = {50, 50};
  inner->childAlignment = GridLayout::Alignment::UpperRight;
  SceneObject* cell = Box("cell", {0, 0, 1, 1}, innerObject);
  auto* outer = outerObject->AddComponent<GridLayout>();
  outer->columnCount = 1;
  outer->cellSize = {600, 200};
  Step();
  EXPECT_EQ(WorldRect(innerObject), (Rect{0, 1080, 600, 200}));
  EXPECT_EQ(WorldRect(cell), (Rect{550, 1230, 50, 50}));
}

TEST_F(LayoutTest, TemplatesSetLayoutFieldsByName) {
  GridLayout* grid = MakeGrid(0);
  SetField(*grid, "padding", nlohmann::json::parse(R"({"left": 8, "top": 12})"));
  SetField(*grid, "cellSize", nlohmann::json::parse("[90, 80]"));
  SetField(*grid, "columnCount", 6);
  SetField(*grid, "childAlignment", 1);
  // Sides the template leaves out stay at zero.
  EXPECT_EQ(grid->padding, (GridLayout::Padding{.left = 8, .top = 12}));
  EXPECT_EQ(grid->cellSize, Vec2(90, 80));
  EXPECT_EQ(grid->columnCount, 6);
  EXPECT_EQ(grid->childAlignment, GridLayout::Alignment::UpperCenter);
  // An unknown side, a value that is not a number and a list in place of an object must each raise
  // an error and not be passed over.
  for (const char* bad : {R"({"middle": 3})", R"({"left": "wide"})", "[1, 2, 3, 4]"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(SetField(*grid, "padding", nlohmann::json::parse(bad)), TemplateError);
  }
  auto* fit = gridObject->AddComponent<ContentSizeFit>();
  SetField(*fit, "fitWidth", true);
  SetField(*fit, "fitHeight", false);
  EXPECT_TRUE(fit->fitWidth);
  EXPECT_FALSE(fit->fitHeight);
}

}  // namespace
