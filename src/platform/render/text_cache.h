#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/font_cache.h"
#include "platform/scene/engine_service.h"

class Engine;
class TextBitmap;

// Lays out and renders text into bitmaps, and keeps them: a label that does not change is
// rendered once. Lines wrap at spaces and between Chinese or Japanese characters (Korean wraps at
// spaces, like the Latin scripts); characters the font lacks
// come from the fallback fonts. Bitmaps that no graphic holds and nobody asked for in a while
// are dropped at the end of a frame.
class TextCache : public EngineService {
 public:
  enum class LineAlign { Left = 0, Center = 1, Right = 2 };
  struct Request {
    std::string_view text;
    std::string_view font;              // resource path
    int pixelSize = 16;                 // the em size in pixels
    int wrapWidth = 0;                  // in pixels; 0 keeps each paragraph on one line
    float lineSpacing = 1;              // times the font's line height
    LineAlign align = LineAlign::Left;  // of the lines within the bitmap
  };

  explicit TextCache(Engine& engine);
  ~TextCache() override;

  // Null for an empty text or when no font can be opened.
  std::shared_ptr<const TextBitmap> Get(const Request& request);
  // The characters of `text` that neither `font` nor any fallback font has, in the order they
  // come, each once: what would be drawn as the font's missing-glyph box. Line breaks are not
  // drawn, so they never count; text that is not UTF-8 counts as U+FFFD; when no font opens at
  // all, every character counts.
  std::vector<char32_t> MissingGlyphs(std::string_view text, std::string_view font);

  // Texts laid out and rasterised so far: a label that does not change is rasterised once.
  int renderCount() const { return renders_; }

  void RunStage(FrameStage) override {}
  void EndFrame() override;

 private:
  struct Entry {
    std::shared_ptr<const TextBitmap> bitmap;
    int lastUsedFrame = 0;
  };
  std::shared_ptr<const TextBitmap> Render(const Request& request);

  FontCache fonts_;
  std::unordered_map<std::string, Entry> bitmaps_;
  int renders_ = 0;
};
