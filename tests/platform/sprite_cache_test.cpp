#include "platform/render/sprite_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <SDL2/SDL.h>

#include "headless_window.h"
#include "platform/render/image_library.h"
#include "platform/render/sprite_raster.h"
#include "support/engine_globals_guard.h"
#include "support/scratch_directory.h"

namespace {
class SpriteCacheTest : public HeadlessWindow {
 protected:
  // A 200 x 100 bitmap, written as a PNG and loaded as the game loads one.
  std::shared_ptr<Sprite> Bitmap() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 0, 0, 255));
    std::string file = scratch.path() + "/bitmap.png";
    std::string missing;
    const ImageLibrary* image = ImageLibrary::Load(missing);
    EXPECT_TRUE(image) << missing;
    EXPECT_EQ(image ? image->SavePNG(surface, file.c_str()) : -1, 0);
    SDL_FreeSurface(surface);
    return Sprite::Load(file, "bitmap");
  }

  static Vec2 SizeOf(SDL_Texture* texture) {
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    return {float(w), float(h)};
  }

  ScratchDirectory scratch;
  EngineGlobalsGuard globals;
};
}  // namespace

TEST_F(SpriteCacheTest, ABitmapHoldsNoMorePixelsThanItIsDrawnWith) {
  auto bitmap = Bitmap();
  ASSERT_TRUE(bitmap);
  struct Case {
    Vec2 drawn, texture;
  };
  const Case cases[] = {{{100, 50}, {100, 50}}, {{40, 20}, {40, 20}}, {{400, 200}, {200, 100}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.drawn.x << "x" << c.drawn.y);
    SpriteCache cache(app->renderer());
    EXPECT_EQ(SizeOf(cache.Get(*bitmap, c.drawn, 1).texture), c.texture);
  }
}

TEST_F(SpriteCacheTest, ASizeLeftBehindIsFreedOnceTheSpriteIsDrawnAtAnotherForAWhile) {
  auto sprite = Svg("<rect width='32' height='32' fill='#00ff00'/>", 32, 32);
  struct Case {
    int framesAway;
    int rastersAfterComingBack;
  };
  // Back soon, the first size is still there; back after a while, it has to be made again.
  const Case cases[] = {{10, 2}, {60, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.framesAway);
    SpriteCache cache(app->renderer());
    int frame = 1;
    ASSERT_TRUE(cache.Get(*sprite, {64, 64}, frame++).texture);
    for (int i = 0; i < c.framesAway; ++i) cache.Get(*sprite, {100, 100}, frame++);
    EXPECT_EQ(cache.rasterCount(), 2);
    for (int i = 0; i < 5; ++i) cache.Get(*sprite, {64, 64}, frame++);
    EXPECT_EQ(cache.rasterCount(), c.rastersAfterComingBack);
  }
}

// A size the picture keeps coming back to, as a pose an animation rests in, is made again once,
// then kept.
TEST_F(SpriteCacheTest, ASizeTheSpriteKeepsComingBackToIsKept) {
  auto sprite = Svg("<rect width='32' height='32' fill='#00ff00'/>", 32, 32);
  SpriteCache cache(app->renderer());
  int frame = 1;
  for (int visit = 0; visit < 3; ++visit) {
    for (int i = 0; i < 5; ++i) cache.Get(*sprite, {64, 64}, frame++);
    for (int i = 0; i < 60; ++i) cache.Get(*sprite, {100, 100}, frame++);
  }
  EXPECT_EQ(cache.rasterCount(), 3);
}

// A size an animation keeps changing borrows a raster, drawn scaled; held still, it gets its own.
TEST_F(SpriteCacheTest, OnlyASizeHeldStillGetsARasterOfItsOwn) {
  auto sprite = Svg("<rect width='32' height='32' fill='#00ff00'/>", 32, 32);
  SpriteCache cache(app->renderer());
  int frame = 1;
  cache.Get(*sprite, {64, 64}, frame++);
  // Between 50 and 51 pixels for thirty frames, never the same twice running.
  for (int i = 0; i < 30; ++i) {
    const float side = 50.05f + 0.03f * float(i % 2 ? 29 - i : i);
    cache.Get(*sprite, {side, side}, frame++);
  }
  EXPECT_EQ(cache.rasterCount(), 1);
  for (int i = 0; i < 5; ++i) cache.Get(*sprite, {50.5f, 50.5f}, frame++);
  EXPECT_EQ(cache.rasterCount(), 2);
}

// Drawn at another shape than its own, as a panel's frame over its area, an SVG is rasterised at
// that shape, the whole picture stretched to fill it; within a pixel of its own shape it keeps it.
TEST_F(SpriteCacheTest, AnSvgIsRasterisedAtTheShapeItIsDrawnAt) {
  auto sprite =
      Svg("<rect width='16' height='32' fill='#ff0000'/><rect x='16' width='16' height='32' fill='#0000ff'/>", 32, 32);
  struct Case {
    Vec2 drawn, texture;
  };
  const Case cases[] = {{{100, 40}, {100, 40}}, {{40, 90.5f}, {40, 91}}, {{64, 63.2f}, {64, 64}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.drawn.x << "x" << c.drawn.y);
    SpriteCache cache(app->renderer());
    SDL_Texture* texture = cache.Get(*sprite, c.drawn, 1).texture;
    ASSERT_EQ(SizeOf(texture), c.texture);
    // Red fills the left half of the texture and blue the right, whatever its shape.
    SDL_Surface* raster = SpriteRaster::Make(*sprite, {int(c.texture.x), int(c.texture.y)});
    ASSERT_TRUE(raster);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raster, SDL_PIXELFORMAT_RGBA32, 0);
    auto at = [&](int x, int y) { return static_cast<const Uint32*>(rgba->pixels)[y * rgba->pitch / 4 + x]; };
    const int y = rgba->h / 2;
    EXPECT_EQ(at(2, y), 0xFF0000FFu);
    EXPECT_EQ(at(rgba->w / 2 - 2, y), 0xFF0000FFu);
    EXPECT_EQ(at(rgba->w / 2 + 2, y), 0xFFFF0000u);
    EXPECT_EQ(at(rgba->w - 2, y), 0xFFFF0000u);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(raster);
  }
}

// A picture shrinking away (a cleared tile) is drawn from its larger raster however small it
// gets; one growing from a fraction of its size (a star appearing) gets a raster at once.
TEST_F(SpriteCacheTest, ASizePassingThroughBorrowsAnyLargerRasterButOnlyANearSmallerOne) {
  auto sprite = Svg("<rect width='32' height='32' fill='#00ff00'/>", 32, 32);
  struct Case {
    float from, to;
    int rasters;
  };
  const Case cases[] = {{64, 12, 1}, {64, 40, 1}, {20, 64, 3}, {40, 56, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    SpriteCache cache(app->renderer());
    int frame = 1;
    ASSERT_TRUE(cache.Get(*sprite, {c.from, c.from}, frame++).texture);
    // Never the same size twice running, so nothing settles.
    for (int i = 1; i <= 8; ++i) {
      const float side = c.from + (c.to - c.from) * float(i) / 8;
      ASSERT_TRUE(cache.Get(*sprite, {side, side}, frame++).texture);
    }
    EXPECT_EQ(cache.rasterCount(), c.rasters);
  }
}

// A raster made ahead stays while the sprite is drawn at other sizes and while it is not drawn at
// all, until it is released; then it goes as any other.
TEST_F(SpriteCacheTest, APreparedRasterIsHeldUntilReleased) {
  auto sprite = Svg("<rect width='32' height='32' fill='#00ff00'/>", 32, 32);
  SpriteCache cache(app->renderer());
  int frame = 1;
  SDL_Texture* prepared = cache.Prepare(*sprite, {64, 64}, frame).texture;
  ASSERT_TRUE(prepared);
  EXPECT_EQ(cache.Get(*sprite, {64, 64}, frame++).texture, prepared);
  EXPECT_EQ(cache.rasterCount(), 1);
  for (int i = 0; i < 60; ++i) cache.Get(*sprite, {100, 100}, frame++);
  frame += 1000;
  cache.Evict(frame, 600);
  EXPECT_EQ(cache.Get(*sprite, {64, 64}, frame++).texture, prepared);
  EXPECT_EQ(cache.rasterCount(), 2);
  cache.Release(frame);
  for (int i = 0; i < 60; ++i) cache.Get(*sprite, {100, 100}, frame++);
  for (int i = 0; i < 5; ++i) cache.Get(*sprite, {64, 64}, frame++);
  // Made again: the larger size, evicted meanwhile, then the one given back.
  EXPECT_EQ(cache.rasterCount(), 4);
  // One made ahead and never drawn is freed as it is released.
  ASSERT_TRUE(cache.Prepare(*sprite, {20, 20}, frame).texture);
  cache.Release(frame + 5);
  for (int i = 0; i < 5; ++i) cache.Get(*sprite, {20, 20}, frame + 5 + i);
  EXPECT_EQ(cache.rasterCount(), 6);
}
