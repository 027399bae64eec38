#include "platform/render/picture_atlas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <SDL2/SDL.h>

#include "headless_window.h"

namespace {
class PictureAtlasTest : public HeadlessWindow {
 protected:
  // A picture whose every pixel differs from its neighbours, in the given order of channels.
  static SDL_Surface* Picture(int w, int h, Uint32 format, int seed = 0) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Uint32 pixel =
            SDL_MapRGBA(s->format, Uint8(x * 7 + seed), Uint8(y * 13), Uint8(x * y + seed), Uint8(100 + x + y));
        static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = pixel;
      }
    return s;
  }

  // The page's pixels over `rect`, as straight RGBA.
  std::vector<Uint32> Read(const TextureRegion& region, SDL_Rect rect) {
    SDL_Renderer* r = app->renderer();
    SDL_Texture* into = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, rect.w, rect.h);
    SDL_SetRenderTarget(r, into);
    SDL_SetTextureBlendMode(region.texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r, region.texture, &rect, nullptr);
    SDL_SetTextureBlendMode(region.texture, SDL_BLENDMODE_BLEND);
    std::vector<Uint32> pixels(std::size_t(rect.w) * std::size_t(rect.h));
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), rect.w * 4);
    SDL_SetRenderTarget(r, nullptr);
    SDL_DestroyTexture(into);
    return pixels;
  }

  static Uint32 At(SDL_Surface* s, int x, int y) {
    Uint32 pixel = static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(pixel, s->format, &r, &g, &b, &a);
    SDL_PixelFormat* rgba = SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32);
    Uint32 out = SDL_MapRGBA(rgba, r, g, b, a);
    SDL_FreeFormat(rgba);
    return out;
  }
};
}  // namespace

// A picture on a page is the picture to the pixel, whatever order its channels came in, and the
// rim around it repeats its edge, as a texture of its own is clamped at its edge.
TEST_F(PictureAtlasTest, APictureGoesUpWithARimCopiedFromItsEdge) {
  const Uint32 formats[] = {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888};
  for (Uint32 format : formats) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    PictureAtlas atlas(app->renderer());
    SDL_Surface* picture = Picture(9, 5, format);
    TextureRegion region = atlas.Add(picture);
    ASSERT_TRUE(region.texture);
    EXPECT_EQ(region.w, 9);
    EXPECT_EQ(region.h, 5);
    std::vector<Uint32> seen = Read(region, {region.x - 1, region.y - 1, 11, 7});
    int wrong = 0;
    for (int y = -1; y <= 5; ++y)
      for (int x = -1; x <= 9; ++x)
        wrong +=
            seen[std::size_t(y + 1) * 11 + std::size_t(x + 1)] != At(picture, std::clamp(x, 0, 8), std::clamp(y, 0, 4));
    EXPECT_EQ(wrong, 0);
    SDL_FreeSurface(picture);
  }
}

// Pictures never overlap, rims included; a page with nothing left on it is freed, and a picture
// too large to share is turned away.
TEST_F(PictureAtlasTest, PicturesNeverOverlapAndAnEmptyPageIsFreed) {
  PictureAtlas atlas(app->renderer());
  std::vector<TextureRegion> regions;
  for (int i = 0; i < 300; ++i) {
    SDL_Surface* picture = Picture(8 + i * 37 % 90, 6 + i * 53 % 100, SDL_PIXELFORMAT_RGBA32, i);
    regions.push_back(atlas.Add(picture));
    SDL_FreeSurface(picture);
    ASSERT_TRUE(regions.back().texture);
    const TextureRegion& r = regions.back();
    ASSERT_TRUE(r.x >= 1 && r.y >= 1 && r.x + r.w + 1 <= r.textureWidth && r.y + r.h + 1 <= r.textureHeight);
  }
  int overlaps = 0;
  for (std::size_t i = 0; i < regions.size(); ++i)
    for (std::size_t j = i + 1; j < regions.size(); ++j) {
      const TextureRegion &a = regions[i], &b = regions[j];
      overlaps += a.texture == b.texture && a.x - 1 < b.x + b.w + 1 && b.x - 1 < a.x + a.w + 1 &&
                  a.y - 1 < b.y + b.h + 1 && b.y - 1 < a.y + a.h + 1;
    }
  EXPECT_EQ(overlaps, 0);
  EXPECT_GT(atlas.pageCount(), 1);
  for (const TextureRegion& r : regions) atlas.Remove(r);
  EXPECT_EQ(atlas.pageCount(), 0);

  SDL_Surface* large = Picture(PictureAtlas::kMaxWidth + 1, 10, SDL_PIXELFORMAT_RGBA32);
  EXPECT_FALSE(atlas.Add(large).texture);
  SDL_FreeSurface(large);
}

// Texts come and go with the numbers on screen: the places they leave are taken again, so the
// pages do not grow however long the game runs.
TEST_F(PictureAtlasTest, PlacesFreedAreTakenAgain) {
  PictureAtlas atlas(app->renderer());
  std::vector<TextureRegion> live;
  for (int i = 0; i < 1000; ++i) {
    SDL_Surface* picture = Picture(40 + i % 3 * 10, 30 + i % 2 * 8, SDL_PIXELFORMAT_ARGB8888, i);
    live.push_back(atlas.Add(picture));
    SDL_FreeSurface(picture);
    ASSERT_TRUE(live.back().texture);
    if (live.size() > 20) {
      atlas.Remove(live.front());
      live.erase(live.begin());
    }
  }
  // A thousand such pictures would take two pages or more if no place were taken twice.
  EXPECT_EQ(atlas.pageCount(), 1);
}
