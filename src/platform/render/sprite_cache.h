#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/base/vec.h"
#include "platform/render/raster_store.h"
#include "platform/render/texture_region.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
class PictureAtlas;
class Sprite;

// Textures made from sprites at the size they are drawn at (the longer side in whole pixels): an
// SVG is rasterised at that size, a PNG is decoded and brought down to it when drawn smaller,
// so no texture holds more pixels than the screen shows. A size that is only passing through,
// as in a scale tween, borrows the nearest raster of that sprite within a factor of two; a size
// that holds for a few frames, or has no raster near it, gets its own at once. Rasters are read
// from and kept in the raster store (RasterStore::directory()) when there is one. A size no
// longer drawn is freed within half a second while its sprite is drawn at another, and a sprite
// not drawn at all is freed by Evict. Given an atlas, small rasters go onto its shared pages.
class SpriteCache {
 public:
  explicit SpriteCache(SDL_Renderer* renderer, PictureAtlas* atlas = nullptr);
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // Where to draw the whole of `sprite` from at `pixels` on screen during `frame`; no texture
  // when the sprite cannot be decoded (logged once).
  TextureRegion Get(const Sprite& sprite, Vec2 pixels, int frame);
  // Frees the textures not drawn since `frame` - keepFrames.
  void Evict(int frame, int keepFrames);
  void Clear();

  // Pictures decoded from their files; rasters read back from the store do not count.
  int rasterCount() const { return rasterCount_; }
  // Rasters put on textures so far, decoded or read back: a new one may take a freed one's place.
  int madeCount() const { return madeCount_; }
  const RasterStore& store() const { return store_; }

 private:
  struct Raster {
    int size;  // the longer side in pixels
    TextureRegion region;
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
  static int RasterSize(const Sprite& sprite, Vec2 pixels);
  TextureRegion Make(const Sprite& sprite, int size);
  void Free(const TextureRegion& region);
  bool Settled(Entry& entry, int size, int frame);
  void Retire(Entry& entry, int frame);

  SDL_Renderer* renderer_;
  PictureAtlas* atlas_;
  RasterStore store_;
  std::unordered_map<std::uint64_t, Entry> entries_;
  int rasterCount_ = 0;
  int madeCount_ = 0;
};
