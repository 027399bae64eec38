#pragma once
// A hidden window drawn in software, for tests that look at the pixels of a frame. The scene's
// root covers the window with its origin at the bottom-left, so a box placed at (x, y) with
// size (w, h) covers the window pixels [x, x + w) x [y, y + h), counted from the bottom.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/app/application.h"
#include "platform/render/sprite.h"
#include "platform/scene/engine.h"
#include "platform/ui/renderer.h"
#include "support/test_scene.h"

// A hidden window of `width` x `height` on a fixed 60 Hz step, not opened yet.
inline std::unique_ptr<Application> MakeHeadlessApp(int width, int height) {
  AppOptions options;
  options.headless = true;
  options.windowWidth = width;
  options.windowHeight = height;
  options.fixedDeltaTime = 1.f / 60;
  return std::make_unique<Application>(options);
}

class HeadlessWindow : public testing::Test {
 protected:
  static constexpr int kWidth = 200, kHeight = 200;

  void SetUp() override {
    app = MakeHeadlessApp(kWidth, kHeight);
    ASSERT_TRUE(app->Open());
    scene.emplace(engine());
    root = scene->MakeRoot("root", {float(kWidth), float(kHeight)});
  }

  Engine& engine() { return app->engine(); }

  SceneObject* Box(float x, float y, float w, float h, SceneObject* parent = nullptr) {
    return scene->Box("box", {x, y, w, h}, parent ? parent : root);
  }

  Renderer::Pixels Draw(int frames = 1) {
    for (int i = 0; i < frames; ++i) app->Step(1.f / 60);
    return engine().service<Renderer>().ReadPixels();
  }

  static std::shared_ptr<Sprite> Svg(const std::string& body, int w, int h) {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
                      std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) + "\">" +
                      body + "</svg>";
    return Sprite::FromBytes({svg.begin(), svg.end()}, Sprite::Format::Svg, "test");
  }

  static bool Near(Color a, Color b, float tolerance = 0.03f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }

  static bool Lit(Color c) { return c.r + c.g + c.b > 0.15f; }

  // The lit pixels of a frame: how many, and the smallest rectangle holding them.
  struct Ink {
    int count = 0;
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive
  };
  static Ink InkOf(const Renderer::Pixels& p) {
    Ink ink;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (Lit(p.at(x, y))) {
          ++ink.count;
          ink.x0 = std::min(ink.x0, x), ink.x1 = std::max(ink.x1, x);
          ink.y0 = std::min(ink.y0, y), ink.y1 = std::max(ink.y1, y);
        }
    return ink;
  }

  std::unique_ptr<Application> app;
  // Made once the window is open, on the application's engine.
  std::optional<TestScene> scene;
  SceneObject* root = nullptr;
};
