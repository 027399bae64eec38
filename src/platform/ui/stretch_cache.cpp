#include "platform/ui/stretch_cache.h"

#include <algorithm>

#include <SDL2/SDL.h>

namespace {
// Frames a stretch must be asked for, one after another, before it gets a copy of its own.
constexpr int kSettleFrames = 3;
// How many times longer than a large stretch a twin, or a small stretch, is kept unused.
constexpr int kTwinKeepFactor = 10;
// The largest stretched copy, in pixels, kept as long as a twin: a pose an animation comes back
// to every few seconds (the ball squashed as it lands) costs little to keep and allocates to make.
constexpr int kSmallCopyPixels = 64 * 64;
}  // namespace

// Room for the copies and twins of a screen's pictures, so that one more does not grow the list.
constexpr std::size_t kEntriesReserved = 128;

StretchCache::StretchCache(SDL_Renderer* target) : target_(target) { entries_.reserve(kEntriesReserved); }

StretchCache::~StretchCache() {
  for (Entry& e : entries_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  for (Scratch& s : scratches_) SDL_DestroyTexture(s.texture);
}

StretchCache::Entry& StretchCache::Find(const Part& part, int w, int h, int frame) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.part == part && e.w == w && e.h == h; });
  if (it != entries_.end()) return *it;
  entries_.push_back({part, w, h, nullptr, frame, frame});
  return entries_.back();
}

SDL_Texture* StretchCache::Prepare(const Part& part, int w, int h, int frame) {
  Entry& e = Find(part, w, h, frame);
  if (!e.texture) e.texture = Make(part, w, h);
  e.held = e.texture != nullptr;
  e.lastUsed = std::max(e.lastUsed, frame);
  return e.texture;
}

void StretchCache::Release(int frame) {
  std::erase_if(entries_, [&](const Entry& e) {
    bool unused = e.held && frame - e.lastUsed > 1;
    if (unused) SDL_DestroyTexture(e.texture);
    return unused;
  });
  for (Entry& e : entries_) e.held = false;
}

SDL_Texture* StretchCache::Get(const Part& part, int w, int h, int frame) {
  Entry& e = Find(part, w, h, frame);
  if (!e.texture && frame - e.lastUsed > 1) e.since = frame;
  e.lastUsed = frame;
  // A twin is there from its first frame: a tile is dimmed or stretched for a few frames only.
  if (!e.texture && (part.twin != Part::Twin::None || frame - e.since >= kSettleFrames)) e.texture = Make(part, w, h);
  return e.texture;
}

SDL_Texture* StretchCache::Make(const Part& part, int w, int h) {
  // In the picture's own pixel format, so that it is blended onto the frame exactly as the
  // software renderer's own stretched copy of it would be.
  Uint32 format = SDL_PIXELFORMAT_ARGB8888;
  SDL_QueryTexture(part.texture, &format, nullptr, nullptr, nullptr);
  SDL_Texture* texture = SDL_CreateTexture(target_, format, SDL_TEXTUREACCESS_TARGET, w, h);
  SDL_Rect source{part.x, part.y, part.w, part.h};
  bool turned = part.quarterTurns != 0 || part.flip != 0;
  if (!texture || !(turned ? CopyTurned(part, texture, w, h) : CopyStretched(part.texture, source, texture, w, h))) {
    if (texture) SDL_DestroyTexture(texture);
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, part.twin == Part::Twin::Stretched ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  ++(part.twin == Part::Twin::None ? made_ : twins_);
  return texture;
}

bool StretchCache::CopyStretched(SDL_Texture* from, const SDL_Rect& part, SDL_Texture* into, int w, int h) {
  SDL_Texture* previous = SDL_GetRenderTarget(target_);
  if (SDL_SetRenderTarget(target_, into) != 0) return false;
  // The picture's pixels as they are, alpha and all, resampled as the stretched copy would be.
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(from, &blend);
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureColorMod(from, &r, &g, &b);
  SDL_GetTextureAlphaMod(from, &a);
  SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(from, 255, 255, 255);
  SDL_SetTextureAlphaMod(from, 255);
  SDL_RenderSetClipRect(target_, nullptr);
  SDL_Rect corner{0, 0, w, h};
  SDL_RenderCopy(target_, from, &part, &corner);
  SDL_SetTextureBlendMode(from, blend);
  SDL_SetTextureColorMod(from, r, g, b);
  SDL_SetTextureAlphaMod(from, a);
  SDL_SetRenderTarget(target_, previous);
  return true;
}

bool StretchCache::CopyTurned(const Part& part, SDL_Texture* into, int w, int h) {
  SDL_Texture* previous = SDL_GetRenderTarget(target_);
  if (SDL_SetRenderTarget(target_, into) != 0) return false;
  SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(target_, 0, 0, 0, 0);
  SDL_RenderSetClipRect(target_, nullptr);
  SDL_RenderClear(target_);
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(part.texture, &blend);
  SDL_SetTextureBlendMode(part.texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(part.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(part.texture, 255);
  // The picture upright, centred, turned about its centre to fill the texture.
  bool sideways = part.quarterTurns % 2 == 1;
  int uw = sideways ? h : w, uh = sideways ? w : h;
  SDL_Rect source{part.x, part.y, part.w, part.h};
  SDL_Rect upright{(w - uw) / 2, (h - uh) / 2, uw, uh};
  SDL_RenderCopyEx(target_, part.texture, &source, &upright, 90.0 * part.quarterTurns, nullptr,
                   SDL_RendererFlip(part.flip));
  SDL_SetTextureBlendMode(part.texture, blend);
  SDL_SetRenderTarget(target_, previous);
  return true;
}

SDL_Texture* StretchCache::Stretch(SDL_Texture* texture, const SDL_Rect& part, int w, int h, std::uint8_t tint) {
  Uint32 format = SDL_PIXELFORMAT_ARGB8888;
  SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
  auto it = std::find_if(scratches_.begin(), scratches_.end(),
                         [&](const Scratch& s) { return s.format == format && s.tint == tint; });
  if (it == scratches_.end() || it->w < w || it->h < h) {
    int sw = std::max(w, it == scratches_.end() ? 0 : it->w), sh = std::max(h, it == scratches_.end() ? 0 : it->h);
    // What the smaller one held is never needed again: it goes first, so that the two are never
    // held at once.
    if (it != scratches_.end()) {
      SDL_DestroyTexture(it->texture);
      scratches_.erase(it);
    }
    SDL_Texture* made = SDL_CreateTexture(target_, format, SDL_TEXTUREACCESS_TARGET, sw, sh);
    if (!made) return nullptr;
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    scratches_.push_back({format, tint, made, sw, sh});
    it = scratches_.end() - 1;
  }
  return CopyStretched(texture, part, it->texture, w, h) ? it->texture : nullptr;
}

void StretchCache::EndFrame(int frame, int keepFrames) {
  std::erase_if(entries_, [&](const Entry& e) {
    // Twins are small, and their pictures are tinted or stretched again and again (each tile
    // tapped or cleared).
    const bool small = e.part.twin != Part::Twin::None || e.w * e.h <= kSmallCopyPixels;
    const int keep = small ? keepFrames * kTwinKeepFactor : keepFrames;
    bool stale = e.held ? false : e.texture ? frame - e.lastUsed > keep : frame - e.lastUsed > 1;
    if (stale && e.texture) SDL_DestroyTexture(e.texture);
    return stale;
  });
}
