/*
 * Checks how a reference size of 720 x 1280 is scaled to a window, first as plain arithmetic and
 * then on a live canvas. The live test resizes the window, runs one engine frame so that the
 * canvas can refit, and then reads the scale, size and positions. Both tests use a fixture that
 * puts the global screen size back.
 */
#include "platform/ui/canvas.h"

#include <gtest/gtest.h>

#include "platform/scene/engine.h"
#include "platform/scene/screen.h"
#include "platform/ui/canvas_scaler.h"

namespace {
class CanvasFit : public testing::Test {
 protected:
  void TearDown() override { Screen::SetSize(savedWidth_, savedHeight_); }

 private:
  // Read while the fixture is constructed, before the test body can call SetSize, so TearDown has
  // the size from before the test.
  int savedWidth_ = Screen::width, savedHeight_ = Screen::height;
};
}  // namespace

TEST_F(CanvasFit, ScaleForWindowSizes) {
  using M = CanvasScaler::Mode;
  struct Case {
    float w, h;
    M mode;
    float match, scale;
  };
  // Fit takes the smaller ratio: 1080 x 2400 gives min(1.5, 1.875) = 1.5. Match 0 takes the width
  // ratio, 1 the height ratio and 0.5 their geometric mean: 1440 x 1280 gives sqrt(2 * 1) =
  // 1.4142.
  const Case cases[] = {
      {720, 1280, M::Fit, 0, 1},
      {450, 800, M::Fit, 0, 0.625f},
      {1080, 1920, M::Fit, 0, 1.5f},
      {1080, 2400, M::Fit, 0, 1.5f},    // a tall phone: room above and below
      {1280, 1280, M::Fit, 0, 1},       // a square window: room on the sides
      {1280, 720, M::Fit, 0, 0.5625f},  // landscape
      {1280, 1280, M::MatchWidthOrHeight, 0, 1280.f / 720},
      {1280, 1280, M::MatchWidthOrHeight, 1, 1},
      {1440, 1280, M::MatchWidthOrHeight, 0.5f, 1.41421356f},
      {1080, 1920, M::MatchWidthOrHeight, 0.5f, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " mode " << int(c.mode) << " match " << c.match);
    EXPECT_NEAR(CanvasScaler::ScaleFor({c.w, c.h}, {720, 1280}, c.mode, c.match), c.scale, 1e-4f);
  }
}

TEST_F(CanvasFit, CanvasSpansTheWindowAndRefitsWhenItChanges) {
  struct Case {
    int w, h;
    float scale;
    Vec2 size;
  };
  // The canvas size is the window divided by the scale: 1080 x 2400 at 1.5 is 720 x 1600.
  const Case cases[] = {
      {720, 1280, 1, {720, 1280}},
      {450, 800, 0.625f, {720, 1280}},
      {1080, 2400, 1.5f, {720, 1600}},
      {1280, 1280, 1, {1280, 1280}},
  };
  Engine engine;
  Screen::SetSize(cases[0].w, cases[0].h);
  SceneObject* canvas = engine.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>();
  // A corner marker as game code would place one: anchored at the canvas's top-right.
  SceneObject* corner = engine.CreateObject("corner", canvas);
  corner->transform.anchorMin = corner->transform.anchorMax = {1, 1};
  corner->transform.sizeDelta = {0, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    Screen::SetSize(c.w, c.h);
    engine.Frame(1.f / 60);
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), c.scale, 1e-5f);
    EXPECT_NEAR(canvas->transform.size().x, c.size.x, 1e-2f);
    EXPECT_NEAR(canvas->transform.size().y, c.size.y, 1e-2f);
    // Positions are in window pixels, while the size above is in canvas units.
    EXPECT_EQ(canvas->transform.position().xy(), Vec2(static_cast<float>(c.w) / 2.f, static_cast<float>(c.h) / 2.f));
    Vec2 at = corner->transform.position().xy();
    EXPECT_NEAR(at.x, float(c.w), 1e-2f);
    EXPECT_NEAR(at.y, float(c.h), 1e-2f);
  }
}
