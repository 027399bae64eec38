#pragma once
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/vec.h"
#include "platform/render/raster_store.h"
#include "platform/render/sprite_raster.h"
#include "platform/render/texture_region.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
class PictureAtlas;
class Sprite;

// Textures made from sprites at the size they are drawn at (the longer side in whole pixels): an
// SVG is rasterised at that size, a PNG is decoded and brought down to it when drawn smaller,
// so no texture holds more pixels than the screen shows; an SVG drawn at another shape than its
// own (a panel's frame stretched over its area) is rasterised at that shape, so that it is
// copied one to one rather than stretched. A size that is only passing through,
// as in a scale tween or an animation that keeps changing it, borrows the nearest raster of that
// sprite, drawn scaled: any larger one (a tile shrinking away), or a smaller one within a factor
// of two; a size held still for a few frames (a picture at rest) gets its own, so that a picture
// at rest is sharp, and so does a size with no raster to borrow, at once. Rasters are read from
// and kept in the raster store (RasterStore::directory()) when there is one. A size no longer
// drawn is freed within half a second while its sprite is drawn at another, unless the sprite
// came back to it after such a time before (a pose an animation rests in again and again); a
// sprite not drawn at all is freed by Evict. A raster made ahead by Prepare is held until
// Release, which frees it unless it is on screen, so that the pictures a screen may show (a level's tiles) are made
// when it opens and not in the frames they first appear in. Given an atlas, small rasters go onto its shared pages.
class SpriteCache {
 public:
  explicit SpriteCache(SDL_Renderer* renderer, PictureAtlas* atlas = nullptr);
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // Where to draw the whole of `sprite` from at `pixels` on screen during `frame`; no texture
  // when the sprite cannot be decoded (logged once).
  TextureRegion Get(const Sprite& sprite, Vec2 pixels, int frame);
  // The raster Get gives `sprite` at `pixels` once it has rested there, made now if need be and
  // held, neither retired nor evicted, until Release.
  TextureRegion Prepare(const Sprite& sprite, Vec2 pixels, int frame);
  // Frees the rasters Prepare held that were not drawn since `frame` - 1, and lets the others be
  // freed again as any other.
  void Release(int frame);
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
    int size;           // the longer side in pixels
    int width, height;  // the sprite's own shape at that size, or the one it is drawn stretched to
    TextureRegion region;
    int lastUsed;
    // Made again after it was freed as left behind: a size the picture keeps coming back to (a
    // pose an animation rests in, where a star stops on each flight), kept while it is drawn.
    bool returns = false;
    bool held = false;  // made ahead by Prepare
  };
  struct Pending {
    int width, height, since, last;
    Vec2 drawn;  // as drawn, unrounded: it must hold still to settle
  };
  struct Entry {
    Entry();
    std::vector<Raster> rasters;
    std::vector<Pending> pending;
    std::vector<std::pair<int, int>> retired;  // shapes freed as left behind so far
    bool failed = false;
  };
  // The longer side the sprite is drawn with, in pixels, unrounded.
  static float DrawnSize(const Sprite& sprite, Vec2 pixels);
  static int RasterSize(const Sprite& sprite, float drawn);
  // The raster's width and height for drawing at `pixels` with the longer side `size`.
  static SpriteRaster::Size Shape(const Sprite& sprite, Vec2 pixels, int size);
  TextureRegion Make(const Sprite& sprite, SpriteRaster::Size shape);
  // Makes and keeps the raster of `shape` for the entry; an empty region when it cannot be made.
  TextureRegion Add(Entry& entry, const Sprite& sprite, int size, SpriteRaster::Size shape, int frame);
  void Free(const TextureRegion& region);
  bool Settled(Entry& entry, SpriteRaster::Size shape, Vec2 drawn, int frame);
  void Retire(Entry& entry, int frame);

  SDL_Renderer* renderer_;
  PictureAtlas* atlas_;
  RasterStore store_;
  std::unordered_map<std::uint64_t, Entry> entries_;
  int rasterCount_ = 0;
  int madeCount_ = 0;
};
