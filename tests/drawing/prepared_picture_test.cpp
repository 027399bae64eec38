// The drawing tests run with the benches' counting allocator (operator new and SDL's), so that
// they can tell whether a frame allocated.
#include <gtest/gtest.h>

#include "platform/headless_window.h"
#include "platform/ui/image.h"
#include "support/allocation_counter.h"

namespace {
class PreparedPictureTest : public HeadlessWindow {
 protected:
  // A tile of 48 x 48 pixels at rest, drawn for a while as it is: its raster is made.
  Image* Tile() {
    SceneObject* tile = Box(76, 76, 48, 48);
    Image* image = tile->AddComponent<Image>();
    image->sprite = Svg("<rect x='4' y='4' width='40' height='40' rx='8' fill='#e63946'/>", 48, 48);
    Draw(5);
    return image;
  }

  // The tile as it is when tapped and cleared, frame by frame: held down (tinted), swelling,
  // then shrinking as it fades; the allocations these frames made, painted and presented.
  long TapAndClear(Image& image) {
    const long before = AllocationCount();
    const Color held = Color::FromBytes(200, 200, 200, 255);
    const float scales[] = {1, 1.06f, 1.12f, 1.17f, 1.2f, 1.1f, 0.9f, 0.7f, 0.5f, 0.3f};
    // The last frame shows it back at rest, as the next tile of the same picture would be.
    for (int i = 0; i <= 10; ++i) {
      const float fade = i < 5 ? 1 : 1 - 0.18f * float(i - 4);
      image.color = i == 10 ? Color::white() : i < 3 ? held : Color{1, 1, 1, fade};
      const float scale = i == 10 ? 1 : scales[i];
      image.sceneObject().transform.localScale = {scale, scale, 1};
      app->Step(1.f / 60);
      app->Present();
    }
    return AllocationCount() - before;
  }
};
}  // namespace

TEST_F(PreparedPictureTest, APreparedPictureIsTappedAndClearedWithoutAllocating) {
  Image* image = Tile();
  constexpr std::uint8_t kLooks = Renderer::kTinted | Renderer::kFaded | Renderer::kScaled;
  engine().service<Renderer>().Prepare(*image->sprite, image->sceneObject().transform, kLooks);
  Draw(2);
  EXPECT_EQ(TapAndClear(*image), 0);
}

// Unprepared, its first clear makes what those frames are drawn from.
TEST_F(PreparedPictureTest, AnUnpreparedPictureAllocatesAsItIsFirstTappedAndCleared) {
  Image* image = Tile();
  EXPECT_GT(TapAndClear(*image), 0);
}
