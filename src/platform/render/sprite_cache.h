#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/base/vec.h"

struct SDL_Renderer;
struct SDL_Texture;
class Sprite;

// Textures made from sprites: an SVG is rasterised at the size it is drawn at (its longer side
// in whole pixels), a PNG is decoded once. A size that is only passing through, as in a scale
// tween, borrows the nearest raster of that sprite within a factor of two; a size that holds for
// a few frames, or has no raster near it, gets its own. Textures unused for a while are freed.
class SpriteCache {
 public:
  explicit SpriteCache(SDL_Renderer* renderer);
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // The texture for drawing the whole of `sprite` at `pixels` on screen during `frame`; null
  // when the sprite cannot be decoded (logged once).
  SDL_Texture* Get(const Sprite& sprite, Vec2 pixels, int frame);
  // Frees the textures not drawn since `frame` - keepFrames.
  void Evict(int frame, int keepFrames);
  void Clear();

  int rasterCount() const { return rasterCount_; }

 private:
  struct Raster {
    int size;  // the longer side in pixels; 0 for a bitmap at its own size
    SDL_Texture* texture;
    int lastUsed;
  };
  struct Pending {
    int size, since, last;
  };
  struct Entry {
    std::vector<Raster> rasters;
    std::vector<Pending> pending;
    bool failed = false;
  };
  SDL_Texture* Make(const Sprite& sprite, int size);
  bool Settled(Entry& entry, int size, int frame);

  SDL_Renderer* renderer_;
  std::unordered_map<std::uint64_t, Entry> entries_;
  int rasterCount_ = 0;
};
