#include "platform/render/sprite.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "platform/base/content_hash.h"

namespace {
bool StartsWith(const std::vector<unsigned char>& b, std::string_view prefix) {
  // Compared as bytes: the PNG signature's 0x89 is negative as a char.
  auto same = [](char p, unsigned char c) { return static_cast<unsigned char>(p) == c; };
  return b.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), b.begin(), same);
}

std::uint32_t BigEndian32(const unsigned char* p) {
  // The highest byte comes first: 0, 0, 1, 44 gives 256 + 44 = 300.
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// The quoted value of the first attribute `name` in `text` (`name = "12.5px"` gives 12.5px),
// empty when there is none. Scanned by hand rather than with a regular expression: building
// those took longer than reading every picture of the start panel.
std::string_view AttributeValue(std::string_view text, std::string_view name) {
  for (std::size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
    if (at == 0 || !IsSpace(text[at - 1])) continue;
    std::size_t i = at + name.size();
    while (i < text.size() && IsSpace(text[i])) ++i;
    if (i >= text.size() || text[i] != '=') continue;
    ++i;
    while (i < text.size() && IsSpace(text[i])) ++i;
    if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) continue;
    std::size_t end = text.find(text[i], i + 1);
    if (end == std::string_view::npos) continue;
    return text.substr(i + 1, end - i - 1);
  }
  return {};
}

// The number `text` starts with after any spaces or commas, taken off its front; 0 when there
// is none. `sign` lets a leading minus through.
float TakeNumber(std::string_view& text, bool sign) {
  std::size_t i = 0;
  while (i < text.size() && (IsSpace(text[i]) || text[i] == ',')) ++i;
  std::size_t start = i;
  if (sign && i < text.size() && text[i] == '-') ++i;
  while (i < text.size() && IsNumberChar(text[i])) ++i;
  std::string number(text.substr(start, i - start));
  text.remove_prefix(i);
  return number.empty() ? 0 : std::strtof(number.c_str(), nullptr);
}

// The authored size of an SVG: its width and height attributes, else its view box.
Vec2 SvgSize(const std::vector<unsigned char>& bytes) {
  std::string_view head(reinterpret_cast<const char*>(bytes.data()), std::min<std::size_t>(bytes.size(), 2048));
  float w = 0, h = 0;
  for (std::size_t tag = head.find("<svg"); tag != std::string_view::npos && (w <= 0 || h <= 0);
       tag = head.find("<svg", tag + 1)) {
    std::string_view svg = head.substr(tag, head.find('>', tag) - tag);
    std::string_view width = AttributeValue(svg, "width"), height = AttributeValue(svg, "height");
    if (w <= 0 && !width.empty()) w = TakeNumber(width, false);
    if (h <= 0 && !height.empty()) h = TakeNumber(height, false);
  }
  if (w <= 0 || h <= 0) {
    std::string_view box = AttributeValue(head, "viewBox");
    TakeNumber(box, true);
    TakeNumber(box, true);
    w = TakeNumber(box, false);
    h = TakeNumber(box, false);
  }
  return w > 0 && h > 0 ? Vec2{w, h} : Vec2{100, 100};
}
}  // namespace

std::shared_ptr<Sprite> Sprite::Load(const std::filesystem::path& file, std::string name) {
  // Read in one go at the file's size: a character iterator takes a millisecond a megabyte.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return nullptr;
  std::vector<unsigned char> bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return nullptr;
  bool png = StartsWith(bytes, "\x89PNG\r\n\x1a\n");
  return FromBytes(std::move(bytes), png ? Format::Png : Format::Svg, std::move(name));
}

std::shared_ptr<Sprite> Sprite::FromBytes(std::vector<unsigned char> bytes, Format format, std::string name) {
  auto sprite = std::make_shared<Sprite>();
  if (format == Format::Png) {
    if (bytes.size() < 24 || !StartsWith(bytes, "\x89PNG\r\n\x1a\n")) return nullptr;
    sprite->size_ = {float(BigEndian32(&bytes[16])), float(BigEndian32(&bytes[20]))};
  } else {
    std::string head(bytes.begin(), bytes.begin() + std::min<std::size_t>(bytes.size(), 2048));
    if (head.find("<svg") == std::string::npos) return nullptr;
    sprite->size_ = SvgSize(bytes);
  }
  sprite->contentHash_ = ContentHash(bytes.data(), bytes.size());
  sprite->bytes_ = std::move(bytes);
  sprite->format_ = format;
  sprite->name_ = std::move(name);
  return sprite;
}
