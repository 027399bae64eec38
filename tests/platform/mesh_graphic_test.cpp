#include "platform/ui/mesh_graphic.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "canvas_scene.h"
#include "platform/render/mesh_builder.h"

namespace {

using MeshGraphicTest = CanvasScene;

// The graphic keeps the mesh it built and builds it again only when what it is made from changed.
TEST_F(MeshGraphicTest, BuildsAgainOnlyWhenMarkedOrItsRectOrColourChanged) {
  struct Case {
    std::string change;
    std::function<void(MeshGraphic&)> apply;
    bool rebuilt;
  };
  const Case cases[] = {
      {"nothing", [](MeshGraphic&) {}, false},
      {"marked dirty", [](MeshGraphic& g) { g.SetVerticesDirty(); }, true},
      {"resized", [](MeshGraphic& g) { g.transform().sizeDelta.x += 10; }, true},
      {"moved", [](MeshGraphic& g) { g.transform().anchoredPosition.x += 10; }, false},
      {"recoloured", [](MeshGraphic& g) { g.color = Color::FromBytes(10, 20, 30); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    auto* graphic = Box("Quad", {100, 100, 200, 50})->AddComponent<MeshGraphic>();
    MeshBuilder drawn;
    graphic->BuildMeshes(drawn);
    c.apply(*graphic);
    Step();
    drawn.Reset();
    graphic->BuildMeshes(drawn);
    EXPECT_EQ(graphic->meshBuilds(), c.rebuilt ? 2 : 1);
    // What is drawn is the mesh as it stands: a flat quad over the rect in the colour.
    ASSERT_EQ(drawn.size(), 1u);
    ASSERT_EQ(drawn[0].mesh.vertices.size(), 4u);
    const Rect r = graphic->transform().rect();
    EXPECT_EQ(drawn[0].mesh.vertices[2].position, r.max());
    EXPECT_EQ(drawn[0].mesh.vertices[0].color, graphic->color);
  }
}

}  // namespace
