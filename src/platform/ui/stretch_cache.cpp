#include "platform/ui/stretch_cache.h"

#include <algorithm>

#include <SDL2/SDL.h>

namespace {
// Frames a stretch must be asked for, one after another, before it gets a copy of its own.
constexpr int kSettleFrames = 3;
}  // namespace

StretchCache::StretchCache(SDL_Renderer* target) : target_(target) {}

StretchCache::~StretchCache() {
  for (Entry& e : entries_)
    if (e.texture) SDL_DestroyTexture(e.texture);
}

SDL_Texture* StretchCache::Get(const Part& part, int w, int h, int frame) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.part == part && e.w == w && e.h == h; });
  if (it == entries_.end()) {
    entries_.push_back({part, w, h, nullptr, frame, frame});
    return nullptr;
  }
  Entry& e = *it;
  if (!e.texture && frame - e.lastUsed > 1) e.since = frame;
  e.lastUsed = frame;
  if (!e.texture && frame - e.since >= kSettleFrames) e.texture = Make(part, w, h);
  return e.texture;
}

SDL_Texture* StretchCache::Make(const Part& part, int w, int h) {
  // In the picture's own pixel format, so that it is blended onto the frame exactly as the
  // software renderer's own stretched copy of it would be.
  Uint32 format = SDL_PIXELFORMAT_ARGB8888;
  SDL_QueryTexture(part.texture, &format, nullptr, nullptr, nullptr);
  SDL_Texture* texture = SDL_CreateTexture(target_, format, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!texture) return nullptr;
  SDL_Texture* previous = SDL_GetRenderTarget(target_);
  if (SDL_SetRenderTarget(target_, texture) != 0) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  // The picture's pixels as they are, alpha and all, resampled as the stretched copy would be.
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(part.texture, &blend);
  SDL_SetTextureBlendMode(part.texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(part.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(part.texture, 255);
  SDL_RenderSetClipRect(target_, nullptr);
  SDL_Rect source{part.x, part.y, part.w, part.h};
  SDL_RenderCopy(target_, part.texture, &source, nullptr);
  SDL_SetTextureBlendMode(part.texture, blend);
  SDL_SetRenderTarget(target_, previous);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  ++made_;
  return texture;
}

void StretchCache::EndFrame(int frame, int keepFrames) {
  std::erase_if(entries_, [&](const Entry& e) {
    bool stale = e.texture ? frame - e.lastUsed > keepFrames : frame - e.lastUsed > 1;
    if (stale && e.texture) SDL_DestroyTexture(e.texture);
    return stale;
  });
}
