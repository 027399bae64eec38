#pragma once
// A headless scene for the engine's tests: a 720 x 1280 canvas with its origin at the window's
// bottom-left, on a fixed 60 Hz step.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/vec.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "support/test_scene.h"

class CanvasScene : public testing::Test {
 protected:
  // An object whose rect is `r`, measured from its parent's bottom-left corner.
  SceneObject* Box(const std::string& name, Rect r, SceneObject* parent = nullptr) {
    return scene.Box(name, r, parent ? parent : canvas);
  }
  void Step(int frames = 1) { scene.Step(frames); }

  Engine engine;
  TestScene scene{engine};
  SceneObject* canvas = scene.MakeRoot();
};
