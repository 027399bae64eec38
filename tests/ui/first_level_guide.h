#pragma once
#include <gtest/gtest.h>

#include "platform/scene/scene_object.h"
#include "support/game_harness.h"

// Where the first level's guide lies over the battle, and its "Tap to continue" sign.
inline constexpr const char* kGuide = "Canvas/lightingNode";
inline constexpr const char* kGuideContinue = "Canvas/lightingNode/Bubble/Continue";

// What a new player does with the first level's guide: waits for "Tap to continue" below the
// goal, taps, reads the tap-three rule, and taps again; then the board is theirs.
inline void FollowTheGuide(GameHarness& game) {
  for (int step = 0; step < 2; ++step) {
    SceneObject* sign = game.Find(kGuideContinue);
    ASSERT_NE(sign, nullptr) << "no guide at step " << step;
    for (int frame = 0; frame < 600 && !sign->activeInHierarchy(); ++frame) game.Frames(1);
    ASSERT_TRUE(sign->activeInHierarchy()) << "the guide never asked for a tap";
    ASSERT_TRUE(game.Click(kGuideContinue));
  }
  ASSERT_EQ(game.Find(kGuide), nullptr);
}
