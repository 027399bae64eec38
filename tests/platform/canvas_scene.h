#pragma once
// A headless scene for the engine's tests: a 720 x 1280 canvas with its origin at the window's
// bottom-left, on a fixed 60 Hz step.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/vec.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

class CanvasScene : public testing::Test {
 protected:
  CanvasScene() {
    engine.ForceFixedDeltaTime(1 / 60.f);
    canvas = engine.CreateObject("Canvas");
    canvas->transform.pivot = {0, 0};
    canvas->transform.sizeDelta = {720, 1280};
  }

  // An object whose rect is `r`, measured from its parent's bottom-left corner.
  SceneObject* Box(const std::string& name, Rect r, SceneObject* parent = nullptr) {
    SceneObject* o = engine.CreateObject(name, parent ? parent : canvas);
    o->transform.anchorMin = o->transform.anchorMax = {0, 0};
    o->transform.pivot = {0, 0};
    o->transform.sizeDelta = r.size();
    o->transform.anchoredPosition = r.min();
    return o;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(1 / 60.f);
  }

  Engine engine;
  SceneObject* canvas = nullptr;
};
