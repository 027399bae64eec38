#pragma once
#include <string>

#include "platform/base/vec.h"

class Engine;
class SceneObject;

// What the engine and game tests build a scene from: an engine on a fixed 60 Hz step, a root with
// its origin at the window's bottom-left, and boxes placed by their rect within their parent.
class TestScene {
 public:
  static constexpr float kStep = 1.f / 60;

  // Forces the fixed step on `engine`.
  explicit TestScene(Engine& engine);

  // A root object of `size`, its origin at the window's bottom-left; by default the game's
  // 720 x 1280 portrait canvas.
  SceneObject* MakeRoot(std::string name = "Canvas", Vec2 size = {720, 1280}) const;
  // An object whose rect is `r`, measured from `parent`'s bottom-left corner.
  SceneObject* Box(std::string name, Rect r, SceneObject* parent) const;
  void Step(int frames = 1) const;

 private:
  Engine& engine_;
};
