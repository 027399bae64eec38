#pragma once
#include "platform/render/texture_source.h"

struct SDL_Surface;

// A laid-out piece of text rendered white on transparent, so that one bitmap serves every
// colour: the renderer tints it by vertex colour.
class TextBitmap : public TextureSource {
 public:
  // Takes ownership of a 32-bit ARGB surface.
  explicit TextBitmap(SDL_Surface* surface);
  ~TextBitmap() override;
  TextBitmap(const TextBitmap&) = delete;
  TextBitmap& operator=(const TextBitmap&) = delete;

  Vec2 naturalSize() const override;
  SDL_Surface* surface() const { return surface_; }

 private:
  SDL_Surface* surface_;
};
