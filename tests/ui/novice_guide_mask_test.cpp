#include "ui/novice_guide_mask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/mesh.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_service.h"
#include "support/test_scene.h"

namespace {

const Color kDim = Color::FromBytes(10, 20, 56, 200);

// A 720 x 1280 screen with the dimming mask over all of it.
class NoviceGuideMaskTest : public testing::Test {
 protected:
  // The mask's local origin sits at its pivot, `pivot` across the screen.
  NoviceGuideMask* MakeMask(Vec2 pivot = {0.5f, 0.5f}) {
    SceneObject* o = engine.CreateObject("Mask", canvas);
    o->transform.anchorMin = o->transform.anchorMax = {0, 0};
    o->transform.pivot = pivot;
    o->transform.sizeDelta = kScreen;
    o->transform.anchoredPosition = pivot.scaled(kScreen);
    auto* mask = o->AddComponent<NoviceGuideMask>();
    mask->color = kDim;
    return mask;
  }
  SceneObject* Box(const std::string& name, Rect r, SceneObject* parent = nullptr) {
    return scene.Box(name, r, parent ? parent : canvas);
  }

  static constexpr Vec2 kScreen{720, 1280};
  Engine engine;
  TestScene scene{engine};
  SceneObject* canvas = scene.MakeRoot("Canvas", kScreen);
};

// Twice the area the triangles cover, each counted once.
float CoveredArea(const Mesh& mesh) {
  float area = 0;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    Vec2 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position;
    Vec2 c = mesh.vertices[mesh.indices[i + 2]].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  return area;
}

// The mesh is the four outer corners and the four corners of the hole, clockwise from the top
// left, and two triangles for each band round the hole; the hole itself is left undrawn.
TEST_F(NoviceGuideMaskTest, CutsTheHoleWithEightVerticesAndEightTriangles) {
  struct Case {
    std::string name;
    Vec2 pivot;
    Rect hole;  // on the screen
    std::vector<Vec2> vertices;
  };
  const Case cases[] = {
      {"pivot in the middle",
       {0.5f, 0.5f},
       {100, 200, 300, 100},
       {{-360, 640}, {360, 640}, {360, -640}, {-360, -640}, {-260, -340}, {40, -340}, {40, -440}, {-260, -440}}},
      {"pivot at the bottom left",
       {0, 0},
       {100, 200, 300, 100},
       {{0, 1280}, {720, 1280}, {720, 0}, {0, 0}, {100, 300}, {400, 300}, {400, 200}, {100, 200}}},
      {"hole past the top right corner, kept as it is",
       {0.5f, 0.5f},
       {600, 1200, 300, 200},
       {{-360, 640}, {360, 640}, {360, -640}, {-360, -640}, {240, 760}, {540, 760}, {540, 560}, {240, 560}}},
  };
  const std::vector<int> bands = {4, 0, 1, 4, 1, 5, 5, 1, 2, 5, 2, 6, 6, 2, 3, 6, 3, 7, 7, 3, 0, 7, 0, 4};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NoviceGuideMask* mask = MakeMask(c.pivot);
    mask->SetTarget(Box("Hole", c.hole));
    const Mesh& mesh = mask->mesh();
    std::vector<Vec2> positions;
    for (const UIVertex& v : mesh.vertices) {
      positions.push_back(v.position);
      EXPECT_EQ(v.color, kDim);
    }
    EXPECT_EQ(positions, c.vertices);
    EXPECT_EQ(mesh.indices, bands);
    if (c.hole.max().x <= kScreen.x && c.hole.max().y <= kScreen.y) {
      EXPECT_FLOAT_EQ(CoveredArea(mesh), kScreen.x * kScreen.y - c.hole.width * c.hole.height);
    }
    mask->sceneObject().Destroy();
  }
}

// The hole is cut round the target and whatever is active below it; without a target the mask
// is one plain rectangle.
TEST_F(NoviceGuideMaskTest, TheHoleTakesInTheTargetsActiveChildren) {
  struct Case {
    std::string name;
    bool withTarget;
    bool childActive;
    std::vector<Vec2> hole;  // its corners, in the mask's local units; none for a plain mask
  };
  const Case cases[] = {
      {"active child", true, true, {{-260, -240}, {100, -240}, {100, -440}, {-260, -440}}},
      {"inactive child", true, false, {{-260, -340}, {40, -340}, {40, -440}, {-260, -440}}},
      {"no target", false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NoviceGuideMask* mask = MakeMask();
    SceneObject* target = Box("Target", {100, 200, 300, 100});
    Box("Badge", {200, 50, 160, 150}, target)->SetActive(c.childActive);  // sticks out above and right
    mask->SetTarget(target);
    if (!c.withTarget) {
      scene.Step();
      mask->SetTarget(nullptr);
    }
    const Mesh& mesh = mask->mesh();
    if (c.hole.empty()) {
      EXPECT_EQ(mesh.vertices.size(), 4u);
      EXPECT_FLOAT_EQ(CoveredArea(mesh), kScreen.x * kScreen.y);
    } else {
      ASSERT_EQ(mesh.vertices.size(), 8u);
      for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(mesh.vertices[4 + i].position, c.hole[i]) << i;
    }
    mask->sceneObject().Destroy();
    target->Destroy();
    scene.Step();
  }
}

// The hole follows its target frame by frame, but the mesh is built again only when a corner
// has moved by more than a hundred-thousandth of a unit, or when there is no target at all.
TEST_F(NoviceGuideMaskTest, BuildsTheMeshAgainOnlyForAChangeBeyondTheTolerance) {
  struct Case {
    std::string change;
    std::function<void(SceneObject& target)> apply;
    bool rebuilt;
  };
  const Case cases[] = {
      {"still", [](SceneObject&) {}, false},
      {"moved by two millionths", [](SceneObject& t) { t.transform.anchoredPosition.x += 2e-6f; }, false},
      {"moved by a thousandth", [](SceneObject& t) { t.transform.anchoredPosition.x += 1e-3f; }, true},
      {"moved by ten units", [](SceneObject& t) { t.transform.anchoredPosition.y -= 10; }, true},
      {"resized", [](SceneObject& t) { t.transform.sizeDelta.x += 4; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // The mask's origin on the world's and the corners close to it, where a few millionths of a
    // unit can still be told apart.
    NoviceGuideMask* mask = MakeMask();
    mask->transform().anchoredPosition = {0, 0};
    SceneObject* target = Box("Target", {1, 1, 2, 2});
    mask->SetTarget(target);
    scene.Step();
    mask->mesh();
    const int builds = mask->meshBuilds();
    c.apply(*target);
    scene.Step();
    mask->mesh();
    EXPECT_EQ(mask->meshBuilds(), builds + (c.rebuilt ? 1 : 0));
    mask->sceneObject().Destroy();
    target->Destroy();
    scene.Step();
  }
  NoviceGuideMask* plain = MakeMask();
  for (int frame = 1; frame <= 3; ++frame) {
    scene.Step();
    plain->mesh();
    EXPECT_EQ(plain->meshBuilds(), frame) << "a mask with no hole is made anew every frame";
  }
}

// Taps go through the mask to what lies beneath only inside the raycast rectangle, however the
// hole is cut; with no raycast rectangle none goes through.
TEST_F(NoviceGuideMaskTest, LetsTapsThroughOnlyInsideTheRaycastRectangle) {
  struct Case {
    std::string name;
    Vec2 tap;
    bool withRaycastRect;
    bool reachesBeneath;
  };
  const Case cases[] = {
      {"inside the raycast rectangle", {150, 150}, true, true},
      {"on its corner", {300, 300}, true, true},
      {"just outside it", {301, 150}, true, false},
      {"in the hole, outside the raycast rectangle", {550, 950}, true, false},
      {"far from both", {50, 1200}, true, false},
      {"no raycast rectangle", {150, 150}, false, false},
  };
  SceneObject* beneath = Box("Beneath", {0, 0, 720, 1280});
  beneath->AddComponent<Graphic>();
  int clicks = 0;
  beneath->AddComponent<Button>()->AddListener([&clicks] { ++clicks; });
  NoviceGuideMask* mask = MakeMask();
  mask->SetTarget(Box("Hole", {500, 900, 100, 100}));
  SceneObject* through = Box("Through", {100, 100, 200, 200});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mask->_RaycastTarget = c.withRaycastRect ? through : nullptr;
    clicks = 0;
    engine.service<InputService>().TapAt(c.tap);
    scene.Step(2);
    EXPECT_EQ(clicks, c.reachesBeneath ? 1 : 0);
  }
}

}  // namespace
