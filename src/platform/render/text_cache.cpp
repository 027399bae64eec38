#include "platform/render/text_cache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "platform/render/text_bitmap.h"
#include "platform/scene/time.h"
#include "platform/system/log.h"

namespace {
// How long, in frames, a bitmap that nothing holds stays cached.
constexpr int kKeepFrames = 120;

struct Glyph {
  char32_t codepoint;
  std::size_t begin, end;  // bytes in the text
  TTF_Font* font;
};

struct Line {
  std::size_t first, last;  // glyphs [first, last)
  int width;
};

std::vector<Glyph> Decode(std::string_view s) {
  std::vector<Glyph> out;
  std::size_t i = 0;
  while (i < s.size()) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool valid = extra >= 0 && i + extra < s.size();
    for (int k = 1; valid && k <= extra; ++k) {
      if ((byte(i + k) & 0xC0) != 0x80) valid = false;
      else cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    std::size_t length = valid ? extra + 1 : 1;
    out.push_back({valid ? cp : U'\uFFFD', i, i + length, nullptr});
    i += length;
  }
  return out;
}

// Characters of scripts written without spaces (Chinese, kana), where a line may break on either
// side. Korean puts spaces between its words and breaks there, as the Latin scripts do.
bool IsWide(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

// Closing marks that must not start a line.
bool ClosesText(char32_t c) {
  // A table reads best as laid out by hand.
  // clang-format off
  switch (c) {
    case U'、': case U'。': case U'，': case U'．': case U'！': case U'？': case U'：': case U'；':
    case U'」': case U'』': case U'）': case U'】': case U'〉': case U'》': case U'ー': case U'…':
    case U'!': case U'?': case U'.': case U',': case U':': case U';': case U')':
      return true;
    default:
      return false;
  }
  // clang-format on
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

// Whether a line may end after glyph k.
bool BreakAfter(const std::vector<Glyph>& g, std::size_t k) {
  if (k + 1 >= g.size()) return true;
  char32_t c = g[k].codepoint, next = g[k + 1].codepoint;
  if (ClosesText(next)) return false;
  return IsSpace(c) || c == U'-' || IsWide(c) || IsWide(next);
}

class Layout {
 public:
  Layout(std::string_view text, TTF_Font* primary, FontCache& fonts, int pixelSize)
      : text_(text), glyphs_(Decode(text)) {
    for (Glyph& g : glyphs_) {
      g.font = primary;
      if (g.codepoint == U'\n' || TTF_GlyphIsProvided32(primary, g.codepoint)) continue;
      if (TTF_Font* other = fonts.FallbackFor(g.codepoint, pixelSize)) g.font = other;
    }
  }

  // The advance of glyphs [first, last), trailing spaces left out, measured run by run.
  int Width(std::size_t first, std::size_t last) const {
    while (last > first && IsSpace(glyphs_[last - 1].codepoint)) --last;
    int total = 0;
    ForEachRun(first, last, [&](TTF_Font* font, const std::string& run) {
      int w = 0, h = 0;
      if (TTF_SizeUTF8(font, run.c_str(), &w, &h) == 0) total += w;
    });
    return total;
  }

  template <class F>
  void ForEachRun(std::size_t first, std::size_t last, F&& visit) const {
    std::size_t i = first;
    while (i < last) {
      std::size_t j = i + 1;
      while (j < last && glyphs_[j].font == glyphs_[i].font) ++j;
      visit(glyphs_[i].font, std::string(text_.substr(glyphs_[i].begin, glyphs_[j - 1].end - glyphs_[i].begin)));
      i = j;
    }
  }

  std::vector<Line> Lines(int wrapWidth) const {
    std::vector<Line> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= glyphs_.size(); ++i) {
      if (i < glyphs_.size() && glyphs_[i].codepoint != U'\n') continue;
      if (wrapWidth > 0) Wrap(start, i, wrapWidth, lines);
      else lines.push_back({start, i, Width(start, i)});
      start = i + 1;
    }
    return lines;
  }

 private:
  // Greedy filling of one paragraph [first, last); a word longer than a line is cut.
  void Wrap(std::size_t first, std::size_t last, int wrapWidth, std::vector<Line>& lines) const {
    std::size_t start = first;
    while (true) {
      std::size_t fitEnd = start, breakEnd = start;
      for (std::size_t k = start; k < last; ++k) {
        if (k > start && Width(start, k + 1) > wrapWidth) break;
        fitEnd = k + 1;
        if (BreakAfter(glyphs_, k)) breakEnd = k + 1;
      }
      std::size_t end = fitEnd == last ? last : breakEnd > start ? breakEnd : fitEnd;
      lines.push_back({start, end, Width(start, end)});
      if (end >= last) return;
      start = end;
      while (start < last && IsSpace(glyphs_[start].codepoint)) ++start;
      if (start >= last) return;
    }
  }

  std::string_view text_;
  std::vector<Glyph> glyphs_;
};

// Adds the coverage of a white glyph run into the bitmap at (x, y).
void BlendAlpha(SDL_Surface* into, SDL_Surface* run, int x, int y) {
  for (int row = 0; row < run->h; ++row) {
    int ty = y + row;
    if (ty < 0 || ty >= into->h) continue;
    auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(run->pixels) + row * run->pitch);
    auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(into->pixels) + ty * into->pitch);
    for (int col = 0; col < run->w; ++col) {
      int tx = x + col;
      if (tx < 0 || tx >= into->w) continue;
      Uint32 a = src[col] >> 24;
      if (a == 0) continue;
      Uint32 b = dst[tx] >> 24;
      Uint32 combined = a + b * (255 - a) / 255;
      dst[tx] = (combined << 24) | 0x00FFFFFFu;
    }
  }
}
}  // namespace

TextCache::TextCache(Engine&) {}

TextCache::~TextCache() = default;

std::shared_ptr<const TextBitmap> TextCache::Get(const Request& r) {
  if (r.text.empty()) return nullptr;
  std::string key;
  key.reserve(r.font.size() + r.text.size() + 32);
  key.append(r.font).push_back('\x1f');
  key += std::to_string(r.pixelSize) + '\x1f' + std::to_string(r.wrapWidth) + '\x1f' +
         std::to_string(std::lround(r.lineSpacing * 1000)) + '\x1f' + char('0' + int(r.align)) + '\x1f';
  key.append(r.text);
  auto it = bitmaps_.find(key);
  if (it == bitmaps_.end()) {
    auto made = Render(r);
    if (!made) return nullptr;
    it = bitmaps_.emplace(std::move(key), Entry{std::move(made), 0}).first;
  }
  it->second.lastUsedFrame = Time::frameCount;
  return it->second.bitmap;
}

std::shared_ptr<const TextBitmap> TextCache::Render(const Request& r) {
  int pixelSize = std::clamp(r.pixelSize, 1, 1024);
  TTF_Font* primary = fonts_.Get(std::string(r.font), pixelSize);
  if (!primary) return nullptr;
  Layout layout(r.text, primary, fonts_, pixelSize);
  std::vector<Line> lines = layout.Lines(r.wrapWidth);

  int ascent = TTF_FontAscent(primary);
  int fontHeight = TTF_FontHeight(primary);
  int lineStep = std::max(1, int(std::lround(static_cast<float>(TTF_FontLineSkip(primary)) * r.lineSpacing)));
  int width = 1;
  for (const Line& line : lines) width = std::max(width, line.width);
  int height = std::max(1, fontHeight + lineStep * (int(lines.size()) - 1));

  SDL_Surface* bitmap = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!bitmap) {
    Log::Error(Log::Format("Text: no memory for a {0} x {1} text bitmap", width, height));
    return nullptr;
  }
  SDL_FillRect(bitmap, nullptr, 0x00FFFFFFu);
  const SDL_Color white{255, 255, 255, 255};
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const Line& line = lines[n];
    int x = r.align == LineAlign::Left     ? 0
            : r.align == LineAlign::Center ? (width - line.width) / 2
                                           : width - line.width;
    int top = int(n) * lineStep;
    layout.ForEachRun(line.first, line.last, [&](TTF_Font* font, const std::string& run) {
      int advance = 0, h = 0;
      TTF_SizeUTF8(font, run.c_str(), &advance, &h);
      if (SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, run.c_str(), white)) {
        SDL_Surface* argb = drawn->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? drawn
                                : SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
        // Runs from another font sit on the same baseline.
        if (argb) BlendAlpha(bitmap, argb, x, top + ascent - TTF_FontAscent(font));
        if (argb != drawn) SDL_FreeSurface(argb);
        SDL_FreeSurface(drawn);
      }
      x += advance;
    });
  }
  ++renders_;
  return std::make_shared<TextBitmap>(bitmap);
}

std::vector<char32_t> TextCache::MissingGlyphs(std::string_view text, std::string_view font) {
  // The size does not change which glyphs a face has; it only picks the open font to ask.
  constexpr int kProbeSize = 16;
  TTF_Font* primary = fonts_.Get(std::string(font), kProbeSize);
  std::vector<char32_t> missing;
  for (const Glyph& g : Decode(text)) {
    if (g.codepoint == U'\n' || std::find(missing.begin(), missing.end(), g.codepoint) != missing.end()) continue;
    // Bytes that are not UTF-8 come out as the replacement mark, which is a box of its own.
    const bool drawable = g.codepoint != U'\uFFFD';
    if (drawable && primary && TTF_GlyphIsProvided32(primary, g.codepoint)) continue;
    if (drawable && fonts_.FallbackFor(g.codepoint, kProbeSize)) continue;
    missing.push_back(g.codepoint);
  }
  return missing;
}

void TextCache::EndFrame() {
  if (Time::frameCount % 60 != 0) return;
  std::erase_if(bitmaps_, [](const auto& item) {
    const Entry& e = item.second;
    return e.bitmap.use_count() == 1 && Time::frameCount - e.lastUsedFrame > kKeepFrames;
  });
}
