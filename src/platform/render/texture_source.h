#pragma once
#include <atomic>
#include <cstdint>

#include "platform/base/vec.h"

// Something the renderer can turn into a texture: a sprite, a bitmap, a run of text.
// The renderer keeps the textures, keyed by the source and the pixel size it is drawn at.
class TextureSource {
 public:
  TextureSource() : textureId_(NextTextureId()) {}
  // A copy is a different picture as far as the caches go, and so is an assigned-over one.
  TextureSource(const TextureSource&) : textureId_(NextTextureId()) {}
  TextureSource& operator=(const TextureSource&) {
    textureId_ = NextTextureId();
    return *this;
  }
  virtual ~TextureSource() = default;
  // The size it was authored at, in pixels (an SVG's width and height).
  virtual Vec2 naturalSize() const = 0;
  // Never reused within a run, unlike an address, so a cached texture can never be mistaken
  // for that of a newer source that happens to live at the same place.
  std::uint64_t textureId() const { return textureId_; }

 private:
  static std::uint64_t NextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
  }
  std::uint64_t textureId_;
};
