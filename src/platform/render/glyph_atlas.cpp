#include "platform/render/glyph_atlas.h"

#include <algorithm>
#include <cstring>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "platform/system/log.h"

namespace {
constexpr Uint32 kClear = 0x00FFFFFFu;  // white with no cover, so that a stretched edge stays white
constexpr int kPad = 1;                 // clear pixels between glyphs, for stretched copies

int PowerOfTwoAtLeast(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

SDL_Surface* Clear(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s) SDL_FillRect(s, nullptr, kClear);
  return s;
}

Uint32 Pixel(const SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
}
}  // namespace

GlyphAtlas::GlyphAtlas(TTF_Font* font)
    : ascent_(TTF_FontAscent(font)), lineHeight_(TTF_FontHeight(font)), lineSkip_(TTF_FontLineSkip(font)) {
  // A shelf of about six glyphs to begin with: most labels show a few digits and a word or two,
  // and the picture grows by shelves as more glyphs come. No taller than that shelf: a texture is
  // made of the whole picture, and rows held for glyphs that never come cost it as much.
  const int height = std::max(1, lineHeight_);
  surface_ = Clear(std::clamp(PowerOfTwoAtLeast(height * 4), 32, 1024), height + 2 * kPad);
  if (!surface_) Log::Error(Log::Format("Text: no memory for a glyph atlas of {0} px", height));
}

GlyphAtlas::~GlyphAtlas() { SDL_FreeSurface(surface_); }

Vec2 GlyphAtlas::naturalSize() const { return surface_ ? Vec2{float(surface_->w), float(surface_->h)} : Vec2{}; }

const GlyphAtlas::Glyph* GlyphAtlas::Find(char32_t codepoint) const {
  auto it = glyphs_.find(codepoint);
  return it == glyphs_.end() ? nullptr : &it->second;
}

const GlyphAtlas::Glyph& GlyphAtlas::Add(char32_t codepoint, TTF_Font* face) {
  if (const Glyph* known = Find(codepoint)) return *known;
  return glyphs_.emplace(codepoint, Rasterise(codepoint, face)).first->second;
}

GlyphAtlas::Glyph GlyphAtlas::Rasterise(char32_t codepoint, TTF_Font* face) {
  Glyph g;
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  if (TTF_GlyphMetrics32(face, Uint32(codepoint), &minX, &maxX, &minY, &maxY, &g.advance) != 0) return g;
  g.bearing = std::min(0, minX);
  g.reach = std::max(maxX, g.advance);
  SDL_Surface* drawn = TTF_RenderGlyph32_Blended(face, Uint32(codepoint), SDL_Color{255, 255, 255, 255});
  SDL_Surface* argb = drawn && drawn->format->format != SDL_PIXELFORMAT_ARGB8888
                          ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0)
                          : drawn;
  if (!argb || !surface_) {
    if (argb != drawn) SDL_FreeSurface(argb);
    SDL_FreeSurface(drawn);
    return g;
  }
  // The font library starts the pen where a glyph that reaches left of it still fits.
  const int penX = std::max(0, -minX);
  int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
  for (int y = 0; y < argb->h; ++y)
    for (int x = 0; x < argb->w; ++x)
      if (Pixel(argb, x, y) >> 24)
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  if (x1 >= 0 && Place(x1 - x0 + 1, y1 - y0 + 1, g.x, g.y)) {
    g.w = x1 - x0 + 1, g.h = y1 - y0 + 1;
    g.left = x0 - penX;
    // A fallback face sits on the atlas font's baseline.
    g.top = y0 + ascent_ - TTF_FontAscent(face);
    for (int row = 0; row < g.h; ++row)
      std::memcpy(static_cast<Uint8*>(surface_->pixels) + (g.y + row) * surface_->pitch + g.x * 4,
                  static_cast<const Uint8*>(argb->pixels) + (y0 + row) * argb->pitch + x0 * 4, std::size_t(g.w) * 4);
    ++version_;
  }
  if (argb != drawn) SDL_FreeSurface(argb);
  SDL_FreeSurface(drawn);
  return g;
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
  if (w + 2 * kPad > surface_->w) return false;
  if (shelfX_ + w + 2 * kPad > surface_->w) {
    shelfY_ += shelfHeight_;
    shelfX_ = shelfHeight_ = 0;
  }
  // Half again at least, so that a font that keeps bringing glyphs is copied a few times only.
  const int needed = shelfY_ + h + 2 * kPad;
  if (needed > surface_->h && !Grow(std::max(needed, surface_->h + surface_->h / 2))) return false;
  x = shelfX_ + kPad, y = shelfY_ + kPad;
  shelfX_ += w + kPad;
  shelfHeight_ = std::max(shelfHeight_, h + kPad);
  return true;
}

bool GlyphAtlas::Grow(int height) {
  SDL_Surface* larger = Clear(surface_->w, height);
  if (!larger) return false;
  for (int row = 0; row < surface_->h; ++row)
    std::memcpy(static_cast<Uint8*>(larger->pixels) + row * larger->pitch,
                static_cast<const Uint8*>(surface_->pixels) + row * surface_->pitch, std::size_t(surface_->w) * 4);
  SDL_FreeSurface(surface_);
  surface_ = larger;
  return true;
}
