#include "platform/render/text_cache.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "platform/scene/time.h"
#include "platform/system/log.h"

namespace {
// How long, in frames, an atlas that no layout holds stays cached.
constexpr int kKeepFrames = 120;

// The code point that starts at byte `i` of `s`, and how many bytes it takes; bytes that are
// not UTF-8 read as U+FFFD, one byte at a time.
std::pair<char32_t, std::size_t> NextCodepoint(std::string_view s, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
  char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
  bool valid = extra >= 0 && i + extra < s.size();
  for (int k = 1; valid && k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) valid = false;
    else cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  if (!valid) return {U'\uFFFD', 1};
  return {cp, std::size_t(extra + 1)};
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

}  // namespace

TextCache::TextCache(Engine&) {}

TextCache::~TextCache() = default;

TextCache::Atlas* TextCache::AtlasFor(std::string_view font, int pixelSize) {
  auto it = atlases_.find(std::pair<std::string_view, int>(font, pixelSize));
  if (it == atlases_.end()) {
    TTF_Font* face = fonts_.Get(std::string(font), pixelSize);
    if (!face) return nullptr;
    it = atlases_.emplace(std::pair<std::string, int>(font, pixelSize), Atlas{face, std::make_shared<GlyphAtlas>(face)})
             .first;
  }
  it->second.lastUsedFrame = Time::frameCount;
  return &it->second;
}

void TextCache::Decode(std::string_view text, Atlas& atlas, int pixelSize) {
  items_.clear();
  for (std::size_t i = 0; i < text.size();) {
    auto [codepoint, length] = NextCodepoint(text, i);
    i += length;
    if (codepoint == U'\n') {
      items_.push_back({codepoint, nullptr});
      continue;
    }
    const GlyphAtlas::Glyph* glyph = atlas.atlas->Find(codepoint);
    if (!glyph) {
      TTF_Font* face = atlas.font;
      if (!TTF_GlyphIsProvided32(face, Uint32(codepoint)))
        if (TTF_Font* other = fonts_.FallbackFor(codepoint, pixelSize)) face = other;
      // The face is shared by every size of its file; it may have been set to another since.
      if (face == atlas.font) face = fonts_.AtSize(face, pixelSize);
      glyph = &atlas.atlas->Add(codepoint, face);
    }
    items_.push_back({codepoint, glyph});
  }
}

std::pair<int, int> TextCache::Extent(std::size_t first, std::size_t last) const {
  while (last > first && IsSpace(items_[last - 1].codepoint)) --last;
  int pen = 0, low = 0, high = 0;
  for (std::size_t k = first; k < last; ++k) {
    const GlyphAtlas::Glyph& g = *items_[k].glyph;
    low = std::min(low, pen + g.bearing);
    high = std::max(high, pen + g.reach);
    pen += g.advance;
  }
  return {high - low, -low};
}

// Whether a line may end after item k.
bool TextCache::BreakAfter(std::size_t k) const {
  if (k + 1 >= items_.size()) return true;
  char32_t c = items_[k].codepoint, next = items_[k + 1].codepoint;
  if (ClosesText(next)) return false;
  return IsSpace(c) || c == U'-' || IsWide(c) || IsWide(next);
}

// Greedy filling of one paragraph [first, last); a word longer than a line is cut.
void TextCache::Wrap(std::size_t first, std::size_t last, int wrapWidth) {
  std::size_t start = first;
  while (true) {
    std::size_t fitEnd = start, breakEnd = start;
    for (std::size_t k = start; k < last; ++k) {
      if (k > start && Extent(start, k + 1).first > wrapWidth) break;
      fitEnd = k + 1;
      if (BreakAfter(k)) breakEnd = k + 1;
    }
    std::size_t end = fitEnd == last ? last : breakEnd > start ? breakEnd : fitEnd;
    auto [width, offset] = Extent(start, end);
    lines_.push_back({start, end, width, offset});
    if (end >= last) return;
    start = end;
    while (start < last && IsSpace(items_[start].codepoint)) ++start;
    if (start >= last) return;
  }
}

bool TextCache::Arrange(const Request& r, Atlas*& atlas, int& width, int& height) {
  const int pixelSize = std::clamp(r.pixelSize, 1, 1024);
  atlas = AtlasFor(r.font, pixelSize);
  if (!atlas) return false;
  Decode(r.text, *atlas, pixelSize);
  lines_.clear();
  std::size_t start = 0;
  for (std::size_t i = 0; i <= items_.size(); ++i) {
    if (i < items_.size() && items_[i].codepoint != U'\n') continue;
    if (r.wrapWidth > 0) {
      Wrap(start, i, r.wrapWidth);
    } else {
      auto [lineWidth, offset] = Extent(start, i);
      lines_.push_back({start, i, lineWidth, offset});
    }
    start = i + 1;
  }
  const GlyphAtlas& glyphs = *atlas->atlas;
  const int lineStep = std::max(1, int(std::lround(static_cast<float>(glyphs.lineSkip()) * r.lineSpacing)));
  width = 1;
  for (const Line& line : lines_) width = std::max(width, line.width);
  height = std::max(1, glyphs.lineHeight() + lineStep * (int(lines_.size()) - 1));
  return true;
}

bool TextCache::Lay(const Request& r, Layout& out) {
  out.quads.clear();
  out.atlas.reset();
  out.width = out.height = 0;
  Atlas* atlas = nullptr;
  if (r.text.empty() || !Arrange(r, atlas, out.width, out.height)) return false;
  const int lineStep = std::max(1, int(std::lround(static_cast<float>(atlas->atlas->lineSkip()) * r.lineSpacing)));
  for (std::size_t n = 0; n < lines_.size(); ++n) {
    const Line& line = lines_[n];
    int pen = r.align == LineAlign::Left     ? 0
              : r.align == LineAlign::Center ? (out.width - line.width) / 2
                                             : out.width - line.width;
    pen += line.offset;
    const int top = int(n) * lineStep;
    for (std::size_t k = line.first; k < line.last; ++k) {
      const GlyphAtlas::Glyph& g = *items_[k].glyph;
      if (g.w > 0 && g.h > 0) out.quads.push_back({pen + g.left, top + g.top, g.x, g.y, g.w, g.h});
      pen += g.advance;
    }
  }
  out.atlas = atlas->atlas;
  ++renders_;
  return true;
}

Vec2 TextCache::Measure(const Request& r) {
  Atlas* atlas = nullptr;
  int width = 0, height = 0;
  if (r.text.empty() || !Arrange(r, atlas, width, height)) return {};
  return {float(width), float(height)};
}

int TextCache::glyphRasterCount() const {
  int count = 0;
  for (const auto& [key, atlas] : atlases_) count += atlas.atlas->glyphCount();
  return count;
}

std::vector<char32_t> TextCache::MissingGlyphs(std::string_view text, std::string_view font) {
  // The size does not change which glyphs a face has; it only picks the open font to ask.
  constexpr int kProbeSize = 16;
  TTF_Font* primary = fonts_.Get(std::string(font), kProbeSize);
  std::vector<char32_t> missing;
  for (std::size_t i = 0; i < text.size();) {
    const auto [codepoint, length] = NextCodepoint(text, i);
    i += length;
    if (codepoint == U'\n' || std::find(missing.begin(), missing.end(), codepoint) != missing.end()) continue;
    // Bytes that are not UTF-8 come out as the replacement mark, which is a box of its own.
    const bool drawable = codepoint != U'\uFFFD';
    if (drawable && primary && TTF_GlyphIsProvided32(primary, Uint32(codepoint))) continue;
    if (drawable && fonts_.FallbackFor(codepoint, kProbeSize)) continue;
    missing.push_back(codepoint);
  }
  return missing;
}

void TextCache::EndFrame() {
  if (Time::frameCount % 60 != 0) return;
  const auto dropped = std::erase_if(atlases_, [](const auto& item) {
    const Atlas& a = item.second;
    return a.atlas.use_count() == 1 && Time::frameCount - a.lastUsedFrame > kKeepFrames;
  });
  if (dropped == 0) return;
  std::vector<TTF_Font*> inUse;
  for (const auto& [key, atlas] : atlases_) inUse.push_back(atlas.font);
  fonts_.CloseAllBut(inUse);
}
