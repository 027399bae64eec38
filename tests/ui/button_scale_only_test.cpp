/*
 * Plays a level through the harness to check how the back button scales and pauses, then checks
 * the type of the buttons in the UI prefabs. The first test sends Down and Up as separate events,
 * so the held state can be examined between them, and builds a new game for each case. The second
 * never starts a level: it instantiates each prefab and looks only at component types.
 */
#include "ui/button_scale_only.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/resources/resources.h"
#include "platform/resources/template.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/input_service.h"
#include "support/game_harness.h"
#include "ui/level_in_play.h"

namespace {

const char* const kBack = "Canvas/BattlePanel/Top/Back";

// Aims at the middle of the target's rectangle, converted from its local space, then runs one
// frame so the queued event is handled before the caller checks anything.
void Pointer(GameHarness& game, SceneObject& target, PointerEvent::Kind kind) {
  const Vec2 centre = target.transform.TransformPoint(target.transform.rect().center());
  game.engine.service<InputService>().Queue({kind, centre, 1});
  game.Frames(1);
}

// The back button of a level shrinks while a finger holds it and comes back on release, when it
// pauses; switched off, it neither shrinks nor pauses.
TEST(ButtonScaleOnlyTest, AHeldButtonShrinksAtOnceUnlessItIsSwitchedOff) {
  struct Case {
    bool interactable;
    float held;
  };
  for (const Case& c : {Case{true, 0.9f}, Case{false, 1.f}}) {
    SCOPED_TRACE(c.interactable ? "interactable" : "switched off");
    GameHarness game;
    LevelInPlay level(game);
    ASSERT_NO_FATAL_FAILURE(level.Start());
    SceneObject& back = *game.Find(kBack);
    auto* button = back.GetComponent<ButtonScaleOnly>();
    ASSERT_NE(button, nullptr);
    button->interactable = c.interactable;
    game.Frames(1);
    // Checked after the flag is set: switching off must not change the size by itself.
    EXPECT_EQ(back.transform.localScale, ButtonScaleOnly::normalScale);

    Pointer(game, back, PointerEvent::Kind::Down);
    EXPECT_EQ(back.transform.localScale, (Vec3{c.held, c.held, c.held}));
    game.Seconds(1);
    EXPECT_EQ(back.transform.localScale, (Vec3{c.held, c.held, c.held})) << "held on";
    EXPECT_FALSE(LevelInPlay::paused());

    Pointer(game, back, PointerEvent::Kind::Up);
    EXPECT_EQ(back.transform.localScale, ButtonScaleOnly::normalScale);
    EXPECT_EQ(LevelInPlay::paused(), c.interactable);
  }
}

// Every button a panel shows gives way under the finger.
TEST(ButtonScaleOnlyTest, EveryButtonOfThePanelsShrinks) {
  GameHarness game;
  const std::filesystem::path panels = std::filesystem::path(TILERISE_SOURCE_ASSETS) / "Prefabs/UI";
  int buttons = 0;
  for (const auto& entry : std::filesystem::directory_iterator(panels)) {
    const std::string path = "Prefabs/UI/" + entry.path().stem().string();
    SCOPED_TRACE(path);
    auto panel = Resources::instance().LoadTemplate(path);
    ASSERT_NE(panel, nullptr);
    SceneObject* clone = panel->Instantiate(game.engine);
    std::vector<Button*> found;
    clone->GetComponentsInChildren(found, true);
    for (Button* b : found) EXPECT_NE(dynamic_cast<ButtonScaleOnly*>(b), nullptr) << b->sceneObject().name;
    buttons += static_cast<int>(found.size());
    clone->Destroy();
  }
  // Guards against a pass on an empty folder, where the loop would check nothing.
  EXPECT_GE(buttons, 16);
}

}  // namespace
