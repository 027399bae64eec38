#pragma once
#include <unordered_map>

#include "platform/render/texture_source.h"

struct SDL_Surface;
struct _TTF_Font;
using TTF_Font = _TTF_Font;

// The glyphs of one font at one pixel size, each rasterised once by the font library, white on
// clear, into one picture, so that a label that changes (a score, a timer) is only laid out
// again and drawn as copies of glyphs from here. Characters the font lacks come from the
// fallback face that has them, at the same pixel size, on the same baseline. The picture grows
// when it is full; one white picture serves every colour, since the renderer tints it.
class GlyphAtlas : public TextureSource {
 public:
  struct Glyph {
    int x = 0, y = 0, w = 0, h = 0;  // in the atlas; nothing to copy when w or h is 0
    int left = 0, top = 0;           // of the picture, from the pen and from the line's top
    int advance = 0;
    int bearing = 0;  // where the glyph's box starts from the pen, as the font engine measures it
    int reach = 0;    // how far the glyph's box or its advance goes from the pen, whichever is further
  };

  // `font` is the face the atlas is for, set to the atlas's size: its ascent is the baseline of
  // every glyph. The face may be set to other sizes afterwards, so its measures are kept here.
  explicit GlyphAtlas(TTF_Font* font);
  ~GlyphAtlas() override;
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // The glyph of `codepoint` once rasterised; null before.
  const Glyph* Find(char32_t codepoint) const;
  // The glyph of `codepoint` as `face` (the atlas's font or a fallback, set to the atlas's size)
  // draws it, rasterised now unless it already is.
  const Glyph& Add(char32_t codepoint, TTF_Font* face);

  // The font's measures at the atlas's size: of a line, and from one line to the next.
  int lineHeight() const { return lineHeight_; }
  int lineSkip() const { return lineSkip_; }

  Vec2 naturalSize() const override;
  SDL_Surface* surface() const { return surface_; }
  // Changes whenever glyphs are added, so that a texture made from the picture is brought up to
  // date.
  int version() const { return version_; }
  // Glyphs rasterised into it so far.
  int glyphCount() const { return int(glyphs_.size()); }

 private:
  Glyph Rasterise(char32_t codepoint, TTF_Font* face);
  // A free place of w x h with a clear pixel around it, growing the picture when it is full;
  // false when it cannot grow.
  bool Place(int w, int h, int& x, int& y);
  bool Grow(int height);

  int ascent_, lineHeight_, lineSkip_;
  SDL_Surface* surface_ = nullptr;
  // Glyphs are packed on shelves, left to right, each shelf as tall as its tallest glyph.
  int shelfY_ = 0, shelfX_ = 0, shelfHeight_ = 0;
  std::unordered_map<char32_t, Glyph> glyphs_;
  int version_ = 0;
};
