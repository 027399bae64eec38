#include "platform/render/picture_atlas.h"

#include <algorithm>

#include <SDL2/SDL.h>

namespace {
// The pages' order of channels: the rasters' own, so most pictures go up as they are.
constexpr Uint32 kFormat = SDL_PIXELFORMAT_RGBA32;
// Shelves are cut in steps of this many rows, so that pictures of near heights share one.
constexpr int kShelfStep = 4;

int ShelfHeight(int h) { return (h + kShelfStep - 1) / kShelfStep * kShelfStep; }

// Whether a picture h rows high may sit on a shelf: not one so tall that most of it is wasted.
bool Fits(int shelf, int h) { return shelf >= h && shelf <= ShelfHeight(h + h / 4); }
}  // namespace

PictureAtlas::PictureAtlas(SDL_Renderer* renderer) : renderer_(renderer) {}

PictureAtlas::~PictureAtlas() {
  for (Page& p : pages_) SDL_DestroyTexture(p.texture);
}

bool PictureAtlas::Reserve(Page& page, int w, int h, int& x, int& y) {
  for (Shelf& s : page.shelves) {
    if (!Fits(s.h, h)) continue;
    auto hole = std::find_if(s.holes.begin(), s.holes.end(), [w](const Span& span) { return span.w >= w; });
    if (hole != s.holes.end()) {
      x = hole->x, y = s.y;
      hole->x += w, hole->w -= w;
      if (hole->w == 0) s.holes.erase(hole);
      return true;
    }
    if (s.end + w <= kPageWidth) {
      x = s.end, y = s.y;
      s.end += w;
      return true;
    }
  }
  int shelf = ShelfHeight(h);
  if (page.top + shelf > kPageHeight) return false;
  page.shelves.push_back({page.top, shelf, w, {}});
  x = 0, y = page.top;
  page.top += shelf;
  return true;
}

bool PictureAtlas::Upload(const Page& page, SDL_Surface* surface, int x, int y) {
  const int w = surface->w, h = surface->h, rimW = w + 2;
  scratch_.resize(std::size_t(rimW) * std::size_t(h + 2));
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  auto source = [&](int row) {
    row = std::clamp(row, 0, h - 1);
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                  std::size_t(row) * std::size_t(surface->pitch));
  };
  // Each row of the rim repeats the edge next to it, as a texture's own edge is clamped. A
  // picture in another order of channels (text) is brought to the page's on the way.
  const Uint32 format = surface->format->format;
  for (int row = -1; row <= h; ++row) {
    std::uint32_t* to = scratch_.data() + std::size_t(row + 1) * std::size_t(rimW);
    if (format == kFormat) std::copy(source(row), source(row) + w, to + 1);
    else SDL_ConvertPixels(w, 1, format, source(row), surface->pitch, kFormat, to + 1, w * 4);
    to[0] = to[1];
    to[rimW - 1] = to[w];
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_Rect where{x, y, rimW, h + 2};
  return SDL_UpdateTexture(page.texture, &where, scratch_.data(), rimW * 4) == 0;
}

TextureRegion PictureAtlas::Add(SDL_Surface* surface) {
  if (!surface || surface->w > kMaxWidth || surface->h > kMaxHeight || surface->format->BytesPerPixel != 4 ||
      SDL_ISPIXELFORMAT_ALPHA(surface->format->format) == SDL_FALSE)
    return {};
  const int w = surface->w + 2, h = surface->h + 2;
  int x = 0, y = 0;
  auto page = std::find_if(pages_.begin(), pages_.end(), [&](Page& p) { return Reserve(p, w, h, x, y); });
  if (page == pages_.end()) {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_STATIC, kPageWidth, kPageHeight);
    if (!texture) return {};
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    pages_.push_back({texture, {}, 0, 0});
    page = pages_.end() - 1;
    Reserve(*page, w, h, x, y);
  }
  TextureRegion region{page->texture, x + 1, y + 1, surface->w, surface->h, kPageWidth, kPageHeight};
  ++page->pictures;
  if (!Upload(*page, surface, x, y)) {
    Remove(region);
    return {};
  }
  return region;
}

void PictureAtlas::Remove(const TextureRegion& region) {
  auto page = std::find_if(pages_.begin(), pages_.end(), [&](const Page& p) { return p.texture == region.texture; });
  if (page == pages_.end()) return;
  const int x = region.x - 1, y = region.y - 1, w = region.w + 2;
  for (Shelf& s : page->shelves) {
    if (s.y != y) continue;
    if (x + w == s.end) {
      s.end = x;
    } else {
      s.holes.push_back({x, w});
    }
    // Holes that meet become one, and one that reaches the end gives its room back to the end.
    std::sort(s.holes.begin(), s.holes.end(), [](const Span& a, const Span& b) { return a.x < b.x; });
    std::size_t kept = 0;
    for (const Span& span : s.holes) {
      if (kept > 0 && s.holes[kept - 1].x + s.holes[kept - 1].w == span.x) s.holes[kept - 1].w += span.w;
      else s.holes[kept++] = span;
    }
    s.holes.resize(kept);
    while (!s.holes.empty() && s.holes.back().x + s.holes.back().w == s.end) {
      s.end = s.holes.back().x;
      s.holes.pop_back();
    }
    break;
  }
  if (--page->pictures > 0) return;
  SDL_DestroyTexture(page->texture);
  pages_.erase(page);
}
