#include "platform/render/sprite_raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <SDL2/SDL.h>

#include "platform/render/image_library.h"
#include "platform/render/sprite.h"

namespace {

std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

std::uint32_t Crc32(const unsigned char* data, std::size_t size) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xffffffffu;
  for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

// What is wrong with the chunks of a PNG (each whole, with its checksum right, up to the end
// chunk); empty when nothing is. Of a file cut short or damaged the decoder says no more than
// "Error reading the PNG file": the chunks say where.
std::string PngChunkProblem(const std::vector<unsigned char>& bytes) {
  for (std::size_t at = 8;;) {
    if (bytes.size() < at + 12) return "cut short before its end chunk";
    const std::uint32_t length = BigEndian32(&bytes[at]);
    const std::string type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
    if (length > bytes.size() - at - 12) return "cut short in its " + type + " chunk";
    if (Crc32(&bytes[at + 4], length + 4) != BigEndian32(&bytes[at + 8 + length]))
      return "its " + type + " chunk at byte " + std::to_string(at) + " fails its checksum";
    if (type == "IEND") return {};
    at += 12 + length;
  }
}

// What keeps an SVG from being drawn that the reader would not say, or would say only after
// leaking what it read: a file cut short before its closing tag, or an <svg> element that gives
// no size (no width and height, no viewBox). Empty when neither.
std::string SvgProblem(const std::vector<unsigned char>& bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::size_t end = text.find_last_not_of(" \t\r\n");
  if (end == std::string_view::npos || !text.substr(0, end + 1).ends_with("</svg>"))
    return "cut short: no closing </svg>";
  const std::size_t open = text.find("<svg");
  const std::string_view tag = text.substr(open, text.find('>', open) - open);
  auto has = [tag](std::string_view attribute) {
    for (std::size_t at = tag.find(attribute); at != std::string_view::npos; at = tag.find(attribute, at + 1)) {
      const char before = tag[at - 1];
      std::size_t after = at + attribute.size();
      while (after < tag.size() && tag[after] == ' ') ++after;
      if ((before == ' ' || before == '\t' || before == '\n' || before == '\r') && after < tag.size() &&
          tag[after] == '=')
        return true;
    }
    return false;
  };
  if (!has("viewBox") && !(has("width") && has("height"))) return "its <svg> gives no width and height or viewBox";
  return {};
}

// A bitmap brought down to the size it is drawn at, so that its texture holds no pixels the
// screen cannot show.
SDL_Surface* Shrunk(SDL_Surface* decoded, int width, int height) {
  if (decoded->w <= width && decoded->h <= height) return decoded;
  SDL_Surface* source = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (!source) return nullptr;
  SDL_Surface* shrunk = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (shrunk && SDL_SoftStretchLinear(source, nullptr, shrunk, nullptr) != 0) {
    SDL_FreeSurface(shrunk);
    shrunk = nullptr;
  }
  SDL_FreeSurface(source);
  return shrunk;
}

// The SVG with its root element told to fill width x height, its own shape or not: the last
// of an attribute given twice is the one read, so the new ones go at the end of the tag, with
// the view box the picture's size implies when it has none of its own.
std::vector<unsigned char> StretchedSvg(const std::vector<unsigned char>& bytes, Vec2 natural, int width, int height) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::size_t open = text.find("<svg");
  const std::size_t close = open == std::string_view::npos ? open : text.find('>', open);
  if (close == std::string_view::npos) return bytes;
  const std::size_t end = close > open && text[close - 1] == '/' ? close - 1 : close;
  std::string extra =
      " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" preserveAspectRatio=\"none\"";
  if (text.substr(open, close - open).find("viewBox") == std::string_view::npos)
    extra += " viewBox=\"0 0 " + std::to_string(natural.x) + " " + std::to_string(natural.y) + "\"";
  std::vector<unsigned char> out(bytes.begin(), bytes.begin() + std::ptrdiff_t(end));
  out.insert(out.end(), extra.begin(), extra.end());
  out.insert(out.end(), bytes.begin() + std::ptrdiff_t(end), bytes.end());
  return out;
}

// The picture decoder, opened at the first picture not found in the raster cache; null, with
// SDL's error saying why, when its library is missing.
const ImageLibrary* Decoder() {
  std::string missing;
  const ImageLibrary* image = ImageLibrary::Load(missing);
  if (!image) SDL_SetError("no picture decoder: %s", missing.c_str());
  return image;
}

}  // namespace

SpriteRaster::Size SpriteRaster::PixelSize(const Sprite& sprite, int size) {
  const Vec2 natural = sprite.naturalSize();
  const float k = static_cast<float>(size) / std::max(natural.x, natural.y);
  return {std::max(1, int(std::lround(natural.x * k))), std::max(1, int(std::lround(natural.y * k)))};
}

SDL_Surface* SpriteRaster::Make(const Sprite& sprite, int size) {
  const auto& bytes = sprite.bytes();
  const std::string problem = sprite.format() == Sprite::Format::Png ? PngChunkProblem(bytes) : SvgProblem(bytes);
  if (!problem.empty()) {
    SDL_SetError("%s", problem.c_str());
    return nullptr;
  }
  const ImageLibrary* image = Decoder();
  if (!image) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw) return nullptr;
  SDL_Surface* surface = nullptr;
  const Size pixels = PixelSize(sprite, size);
  if (sprite.format() == Sprite::Format::Png) {
    surface = image->LoadPNG_RW(rw);
    if (surface) surface = Shrunk(surface, pixels.width, pixels.height);
  } else {
    surface = image->LoadSizedSVG_RW(rw, pixels.width, pixels.height);
  }
  SDL_RWclose(rw);
  return surface;
}

SDL_Surface* SpriteRaster::Make(const Sprite& sprite, Size pixels) {
  const int size = std::max(pixels.width, pixels.height);
  const Size own = PixelSize(sprite, size);
  if (sprite.format() != Sprite::Format::Svg || (own.width == pixels.width && own.height == pixels.height))
    return Make(sprite, size);
  const std::string problem = SvgProblem(sprite.bytes());
  if (!problem.empty()) {
    SDL_SetError("%s", problem.c_str());
    return nullptr;
  }
  const std::vector<unsigned char> stretched =
      StretchedSvg(sprite.bytes(), sprite.naturalSize(), pixels.width, pixels.height);
  const ImageLibrary* image = Decoder();
  if (!image) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(stretched.data(), int(stretched.size()));
  if (!rw) return nullptr;
  SDL_Surface* surface = image->LoadSizedSVG_RW(rw, pixels.width, pixels.height);
  SDL_RWclose(rw);
  return surface;
}

std::string SpriteRaster::Problem(const Sprite& sprite) {
  const Vec2 natural = sprite.naturalSize();
  const int size = std::clamp(int(std::ceil(std::max(natural.x, natural.y))), 1, kMaxSize);
  SDL_ClearError();
  SDL_Surface* surface = Make(sprite, size);
  std::string reason = surface ? "" : SDL_GetError();
  if (!surface && reason.empty()) reason = "the decoder gave no picture";
  SDL_FreeSurface(surface);
  // With no part of SDL started (the asset check), nothing else holds SDL's per-thread error
  // text, which would otherwise stay allocated to the end of the program.
  if (SDL_WasInit(0) == 0) SDL_TLSCleanup();
  return reason;
}
