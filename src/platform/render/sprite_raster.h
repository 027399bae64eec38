#pragma once
#include <string>

struct SDL_Surface;
class Sprite;

// A sprite's picture made into pixels with its longer side `size` pixels: an SVG rasterised at
// that size, a PNG decoded and brought down to it (never up: a bitmap has no more detail). The sprite cache draws from
// these; the asset check asks each shipped picture whether it can be made at all, without a window.
class SpriteRaster {
 public:
  // The longest side a raster is made with: what one texture can be.
  static constexpr int kMaxSize = 4096;

  struct Size {
    int width, height;
  };
  // The width and height of the raster `Make` gives for `size`.
  static Size PixelSize(const Sprite& sprite, int size);
  // The pixels, owned by the caller (SDL_FreeSurface); null, with the decoder's reason in
  // SDL_GetError(), when the picture cannot be made.
  static SDL_Surface* Make(const Sprite& sprite, int size);
  // The same at exactly width x height: an SVG drawn at another shape than its own is rasterised
  // stretched to it; a PNG is brought down to PixelSize of the longer side, its own shape.
  static SDL_Surface* Make(const Sprite& sprite, Size pixels);
  // Empty when the picture can be made at its authored size; else the decoder's reason.
  static std::string Problem(const Sprite& sprite);
};
