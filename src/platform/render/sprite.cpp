#include "platform/render/sprite.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>

#include "platform/base/content_hash.h"

namespace {
bool StartsWith(const std::vector<unsigned char>& b, std::string_view prefix) {
  // Compared as bytes: the PNG signature's 0x89 is negative as a char.
  auto same = [](char p, unsigned char c) { return static_cast<unsigned char>(p) == c; };
  return b.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), b.begin(), same);
}

std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// The authored size of an SVG: its width and height attributes, else its view box.
Vec2 SvgSize(const std::vector<unsigned char>& bytes) {
  std::string head(bytes.begin(), bytes.begin() + std::min<std::size_t>(bytes.size(), 2048));
  std::smatch m;
  static const std::regex width(R"(<svg[^>]*\swidth\s*=\s*["']([0-9.]+))");
  static const std::regex height(R"(<svg[^>]*\sheight\s*=\s*["']([0-9.]+))");
  static const std::regex viewBox(R"(viewBox\s*=\s*["']\s*[-0-9.]+[ ,]+[-0-9.]+[ ,]+([0-9.]+)[ ,]+([0-9.]+))");
  float w = 0, h = 0;
  if (std::regex_search(head, m, width)) w = std::strtof(m[1].str().c_str(), nullptr);
  if (std::regex_search(head, m, height)) h = std::strtof(m[1].str().c_str(), nullptr);
  if ((w <= 0 || h <= 0) && std::regex_search(head, m, viewBox)) {
    w = std::strtof(m[1].str().c_str(), nullptr);
    h = std::strtof(m[2].str().c_str(), nullptr);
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
