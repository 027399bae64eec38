#include "platform/render/sprite_cache.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>

#include "platform/render/picture_atlas.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_raster.h"
#include "platform/system/log.h"

namespace {
// Frames a new size must hold still before it gets a raster of its own, and by how much of a
// pixel it may change meanwhile: a size an animation keeps changing never settles.
constexpr int kSettleFrames = 3;
constexpr float kStill = 0.01f;
// Frames after which a raster of a sprite that is still drawn, but at other sizes now, is
// freed: the size a scale tween left behind.
constexpr int kRetireFrames = 30;
}  // namespace

// Room for the sizes a picture is drawn at within a second or so (at rest, and passing through in
// a tween), made with the entry, so that a new one in the frames after does not allocate.
SpriteCache::Entry::Entry() {
  rasters.reserve(4);
  pending.reserve(4);
  retired.reserve(4);
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, PictureAtlas* atlas)
    : renderer_(renderer), atlas_(atlas), store_(RasterStore::directory()) {}

SpriteCache::~SpriteCache() { Clear(); }

void SpriteCache::Clear() {
  for (auto& [id, entry] : entries_)
    for (Raster& r : entry.rasters) Free(r.region);
  entries_.clear();
}

void SpriteCache::Free(const TextureRegion& region) {
  if (atlas_ && !region.wholeTexture()) atlas_->Remove(region);
  else SDL_DestroyTexture(region.texture);
}

float SpriteCache::DrawnSize(const Sprite& sprite, Vec2 pixels) {
  Vec2 natural = sprite.naturalSize();
  float scale = std::max(pixels.x / natural.x, pixels.y / natural.y);
  return std::max(natural.x, natural.y) * scale;
}

int SpriteCache::RasterSize(const Sprite& sprite, float drawn) {
  Vec2 natural = sprite.naturalSize();
  int size = std::clamp(int(std::ceil(drawn - 0.01f)), 1, SpriteRaster::kMaxSize);
  // A bitmap has no more detail than its own pixels: drawn larger, it is scaled up when drawn.
  if (sprite.format() == Sprite::Format::Png) size = std::min(size, int(std::max(natural.x, natural.y)));
  return size;
}

SpriteRaster::Size SpriteCache::Shape(const Sprite& sprite, Vec2 pixels, int size) {
  const SpriteRaster::Size own = SpriteRaster::PixelSize(sprite, size);
  if (sprite.format() != Sprite::Format::Svg) return own;
  auto side = [](float drawn) { return std::clamp(int(std::ceil(drawn - 0.01f)), 1, SpriteRaster::kMaxSize); };
  const SpriteRaster::Size drawn{side(pixels.x), side(pixels.y)};
  // Within a pixel of its own shape, the picture is its own shape, copied at its own size.
  if (std::abs(drawn.width - own.width) <= 1 && std::abs(drawn.height - own.height) <= 1) return own;
  return drawn;
}

TextureRegion SpriteCache::Make(const Sprite& sprite, SpriteRaster::Size shape) {
  SDL_Surface* surface = store_.Load(sprite, shape.width, shape.height);
  if (!surface) {
    surface = SpriteRaster::Make(sprite, shape);
    if (!surface) return {};
    ++rasterCount_;
    store_.Save(sprite, shape.width, shape.height, surface);
  }
  TextureRegion region = atlas_ ? atlas_->Add(surface) : TextureRegion{};
  if (!region.texture) {
    region.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    region.w = region.textureWidth = surface->w;
    region.h = region.textureHeight = surface->h;
  }
  SDL_FreeSurface(surface);
  if (!region.texture) return {};
  ++madeCount_;
  if (region.wholeTexture()) {
    SDL_SetTextureBlendMode(region.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(region.texture, SDL_ScaleModeLinear);
  }
  return region;
}

bool SpriteCache::Settled(Entry& e, SpriteRaster::Size shape, Vec2 drawn, int frame) {
  for (Pending& p : e.pending) {
    if (p.width != shape.width || p.height != shape.height) continue;
    bool moved = std::abs(drawn.x - p.drawn.x) > kStill || std::abs(drawn.y - p.drawn.y) > kStill;
    if (frame - p.last > 1 || moved) p.since = frame;
    p.last = frame;
    p.drawn = drawn;
    return frame - p.since >= kSettleFrames;
  }
  // A size not drawn last frame has stopped settling: its place is taken rather than the list
  // grown, as a tween passes through size after size.
  const Pending fresh{shape.width, shape.height, frame, frame, drawn};
  auto gone = std::find_if(e.pending.begin(), e.pending.end(), [&](const Pending& p) { return frame - p.last > 1; });
  if (gone != e.pending.end()) *gone = fresh;
  else e.pending.push_back(fresh);
  return false;
}

void SpriteCache::Retire(Entry& e, int frame) {
  std::erase_if(e.rasters, [&](const Raster& r) {
    bool retired = !r.returns && !r.held && frame - r.lastUsed > kRetireFrames;
    if (!retired) return false;
    Free(r.region);
    const std::pair<int, int> shape{r.width, r.height};
    if (std::find(e.retired.begin(), e.retired.end(), shape) == e.retired.end()) e.retired.push_back(shape);
    return true;
  });
}

TextureRegion SpriteCache::Get(const Sprite& sprite, Vec2 pixels, int frame) {
  Entry& e = entries_[sprite.textureId()];
  if (e.failed) return {};
  if (e.rasters.size() > 1) Retire(e, frame);
  const int size = RasterSize(sprite, DrawnSize(sprite, pixels));
  const SpriteRaster::Size shape = Shape(sprite, pixels, size);
  Raster* nearest = nullptr;
  float nearestDistance = 0;
  for (Raster& r : e.rasters) {
    if (r.width == shape.width && r.height == shape.height) {
      r.lastUsed = frame;
      return r.region;
    }
    float distance = std::abs(std::log2(float(r.size) / static_cast<float>(size)));
    // A larger raster shrinks well however far (a tile shrinking away as it is cleared); a
    // smaller one is only grown up to twice its size, and costs more than a larger one as near.
    if (r.size < size) distance *= 1.5f;
    if ((r.size >= size || distance <= 1) && (!nearest || distance <= nearestDistance)) {
      nearest = &r;
      nearestDistance = distance;
    }
  }
  // The settling is for sizes passing through, as in a scale tween; a sprite with no raster
  // to borrow is rasterised at once, so that its first frame already shows it.
  if (nearest && !Settled(e, shape, pixels, frame)) {
    nearest->lastUsed = frame;
    return nearest->region;
  }
  return Add(e, sprite, size, shape, frame);
}

TextureRegion SpriteCache::Add(Entry& e, const Sprite& sprite, int size, SpriteRaster::Size shape, int frame) {
  TextureRegion region = Make(sprite, shape);
  if (!region.texture) {
    Log::Error(Log::Format("Sprite {0}: cannot decode its picture: {1}", sprite.name(), SDL_GetError()));
    e.failed = true;
    return {};
  }
  std::erase_if(e.pending, [&](const Pending& p) { return p.width == shape.width && p.height == shape.height; });
  const std::pair<int, int> made{shape.width, shape.height};
  bool returns = std::find(e.retired.begin(), e.retired.end(), made) != e.retired.end();
  e.rasters.push_back({size, shape.width, shape.height, region, frame, returns});
  return region;
}

TextureRegion SpriteCache::Prepare(const Sprite& sprite, Vec2 pixels, int frame) {
  Entry& e = entries_[sprite.textureId()];
  if (e.failed) return {};
  const int size = RasterSize(sprite, DrawnSize(sprite, pixels));
  const SpriteRaster::Size shape = Shape(sprite, pixels, size);
  for (Raster& r : e.rasters) {
    if (r.width != shape.width || r.height != shape.height) continue;
    r.held = true;
    r.lastUsed = std::max(r.lastUsed, frame);
    return r.region;
  }
  TextureRegion region = Add(e, sprite, size, shape, frame);
  if (region.texture) e.rasters.back().held = true;
  return region;
}

void SpriteCache::Release(int frame) {
  for (auto& [id, entry] : entries_) {
    std::erase_if(entry.rasters, [&](const Raster& r) {
      bool unused = r.held && frame - r.lastUsed > 1;
      if (unused) Free(r.region);
      return unused;
    });
    for (Raster& r : entry.rasters) r.held = false;
  }
}

void SpriteCache::Evict(int frame, int keepFrames) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& e = it->second;
    std::erase_if(e.rasters, [&](const Raster& r) {
      bool stale = !r.held && frame - r.lastUsed > keepFrames;
      if (stale) Free(r.region);
      return stale;
    });
    std::erase_if(e.pending, [&](const Pending& p) { return frame - p.last > 1; });
    if (e.rasters.empty() && e.pending.empty() && !e.failed) it = entries_.erase(it);
    else ++it;
  }
}
