#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/render/font_cache.h"
#include "platform/render/glyph_atlas.h"
#include "platform/scene/engine_service.h"

class Engine;

// Lays out text in glyphs of the glyph atlas of its font and size: each glyph is rasterised once
// per font and size, so a label that changes (a score, a timer) is only laid out again, into
// memory its holder keeps, and allocates nothing. Lines wrap at spaces and between Chinese or
// Japanese characters (Korean wraps at spaces, like the Latin scripts); characters the font
// lacks come from the fallback fonts. Glyphs sit where the font library would draw the same text
// in one piece: pen advanced glyph by glyph, on one baseline. Atlases that no layout holds and
// nobody asked for in a while are dropped at the end of a frame, and a font file that no atlas
// is for any more is closed with them (the start panel's are not kept open through a level).
class TextCache : public EngineService {
 public:
  enum class LineAlign { Left = 0, Center = 1, Right = 2 };
  struct Request {
    std::string_view text;
    std::string_view font;              // resource path
    int pixelSize = 16;                 // the em size in pixels
    int wrapWidth = 0;                  // in pixels; 0 keeps each paragraph on one line
    float lineSpacing = 1;              // times the font's line height
    LineAlign align = LineAlign::Left;  // of the lines within the text's box
  };
  // A text laid out: each glyph's picture in the atlas and where it goes in the text's box, in
  // pixels from its top-left corner, y down.
  struct Layout {
    struct Quad {
      int x, y;            // in the box
      int sx, sy, sw, sh;  // in the atlas
    };
    std::shared_ptr<const GlyphAtlas> atlas;
    std::vector<Quad> quads;
    int width = 0, height = 0;  // of the box
  };

  explicit TextCache(Engine& engine);
  ~TextCache() override;

  // Lays `request` out into `out`, reusing its memory; false, with `out` empty, for an empty
  // text or when no font can be opened.
  bool Lay(const Request& request, Layout& out);
  // The size of the box `request` would be laid out in; zero when Lay would fail.
  Vec2 Measure(const Request& request);
  // The characters of `text` that neither `font` nor any fallback font has, in the order they
  // come, each once: what would be drawn as the font's missing-glyph box. Line breaks are not
  // drawn, so they never count; text that is not UTF-8 counts as U+FFFD; when no font opens at
  // all, every character counts.
  std::vector<char32_t> MissingGlyphs(std::string_view text, std::string_view font);

  // Texts laid out for drawing so far: a label that does not change is laid out once.
  int renderCount() const { return renders_; }
  // Glyphs rasterised so far, in every atlas.
  int glyphRasterCount() const;
  // Font files open now, whatever the sizes drawn from them.
  int openFontCount() const { return fonts_.openCount(); }

  void RunStage(FrameStage) override {}
  void EndFrame() override;

 private:
  struct Item {
    char32_t codepoint;
    const GlyphAtlas::Glyph* glyph;  // null for a line break
  };
  struct Line {
    std::size_t first, last;  // items [first, last)
    int width, offset;        // offset: where the pen starts, for glyphs reaching left of it
  };
  struct Atlas {
    TTF_Font* font;
    std::shared_ptr<GlyphAtlas> atlas;
    int lastUsedFrame = 0;
  };
  // Atlases by font resource path and pixel size, looked up without making a key.
  struct Key {
    using is_transparent = void;
    bool operator()(const std::pair<std::string, int>& a, const std::pair<std::string, int>& b) const { return a < b; }
    bool operator()(const std::pair<std::string, int>& a, const std::pair<std::string_view, int>& b) const {
      return std::pair<std::string_view, int>(a.first, a.second) < b;
    }
    bool operator()(const std::pair<std::string_view, int>& a, const std::pair<std::string, int>& b) const {
      return a < std::pair<std::string_view, int>(b.first, b.second);
    }
  };

  Atlas* AtlasFor(std::string_view font, int pixelSize);
  // Fills items_ and lines_; false when no font opens.
  bool Arrange(const Request& request, Atlas*& atlas, int& width, int& height);
  void Decode(std::string_view text, Atlas& atlas, int pixelSize);
  // Width and pen offset of items [first, last), trailing spaces left out.
  std::pair<int, int> Extent(std::size_t first, std::size_t last) const;
  void Wrap(std::size_t first, std::size_t last, int wrapWidth);
  bool BreakAfter(std::size_t k) const;

  FontCache fonts_;
  std::map<std::pair<std::string, int>, Atlas, Key> atlases_;
  // Kept from one layout to the next, so that laying out allocates nothing once warm.
  std::vector<Item> items_;
  std::vector<Line> lines_;
  int renders_ = 0;
};
