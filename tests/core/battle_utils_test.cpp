/*
 * Checks which name a cloned battle object gets, and that it becomes the last child of its parent.
 */
#include "battle/battle_utils.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core_scene.h"

TEST_F(CoreScene, BattleClonesAreNamedAsAskedAndKeepTheTemplatesLocalPlacement) {
  struct Case {
    std::optional<std::string> objName;
    std::string name;
  };
  SceneObject* board = engine.CreateObject("board", canvas);
  // A shifted and scaled parent makes the difference visible: a clone that kept its world
  // placement would show other local values than the template's.
  board->transform.anchoredPosition = {100, 200};
  board->transform.localScale = {2, 2, 1};
  // No name falls back to the requested "Star", not the layout's own "star-layout", while an empty
  // string counts as a name and is kept.
  for (const Case& c : {Case{std::nullopt, "Star"}, Case{"", ""}, Case{"Star7", "Star7"}}) {
    SCOPED_TRACE(c.name);
    SceneObject* star = BattleUtils::GetSceneObject("Star", board, c.objName);
    EXPECT_EQ(star->name, c.name);
    EXPECT_EQ(star->parent(), board);
    EXPECT_EQ(board->child(board->childCount() - 1), star);
    EXPECT_EQ(star->transform.anchoredPosition, (Vec2{12, -8}));
    EXPECT_EQ(star->transform.localScale.x, 0.25f);
  }
}
