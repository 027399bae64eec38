#include "platform/render/sprite_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "headless_window.h"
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
    EXPECT_EQ(IMG_SavePNG(surface, file.c_str()), 0);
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
