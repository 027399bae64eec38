#include "platform/app/window_size.h"

#include <gtest/gtest.h>

namespace {

// The default window is the tallest of the game's 9:16 shape inside the display's usable area,
// whichever side of the area limits it.
TEST(WindowSize, TheTallestPortraitWindowFitsTheArea) {
  struct Case {
    int areaWidth, areaHeight;
    WindowSize fit;
  };
  const Case cases[] = {
      {1920, 1050, {590, 1050}},  // a landscape desktop less its panel: the height limits
      {1080, 1920, {1080, 1920}},  // exactly the shape
      {1080, 2400, {1080, 1920}},  // a taller phone: the width limits
      {450, 800, {450, 800}},      {3840, 2160, {1215, 2160}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.areaWidth << "x" << c.areaHeight);
    WindowSize fit = WindowSize::TallestPortraitIn(c.areaWidth, c.areaHeight);
    EXPECT_EQ(fit, c.fit);
    EXPECT_LE(fit.width, c.areaWidth);
    EXPECT_LE(fit.height, c.areaHeight);
  }
}

TEST(WindowSize, ReadsBackWhatItWrites) {
  std::string error;
  std::optional<WindowSize> size = WindowSize::Parse(WindowSize{1280, 720}.ToText(), error);
  ASSERT_TRUE(size) << error;
  EXPECT_EQ(*size, (WindowSize{1280, 720}));
}

}  // namespace
