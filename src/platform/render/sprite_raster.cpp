#include "platform/render/sprite_raster.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/render/sprite.h"

namespace {

// The PNG library writes its own line to standard error ("libpng error: IDAT: CRC error") before
// the decoder hands its reason back, and gives no way to stop it through the image library: the
// game's line, which names the file and carries that reason, is the one that is kept.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(::dup(STDERR_FILENO)) {
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && nowhere >= 0) ::dup2(nowhere, STDERR_FILENO);
    if (nowhere >= 0) ::close(nowhere);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

bool EndsWithClosingTag(const std::vector<unsigned char>& bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::size_t end = text.find_last_not_of(" \t\r\n");
  return end != std::string_view::npos && text.substr(0, end + 1).ends_with("</svg>");
}

}  // namespace

SDL_Surface* SpriteRaster::Make(const Sprite& sprite, int size) {
  const auto& bytes = sprite.bytes();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw) return nullptr;
  SDL_Surface* surface = nullptr;
  if (sprite.format() == Sprite::Format::Png) {
    QuietStandardError quiet;
    surface = IMG_LoadPNG_RW(rw);
  } else {
    Vec2 natural = sprite.naturalSize();
    float k = static_cast<float>(size) / std::max(natural.x, natural.y);
    surface = IMG_LoadSizedSVG_RW(rw, std::max(1, int(std::lround(natural.x * k))),
                                  std::max(1, int(std::lround(natural.y * k))));
  }
  SDL_RWclose(rw);
  return surface;
}

std::string SpriteRaster::Problem(const Sprite& sprite) {
  // The SVG reader draws what it read of a file cut short, and says nothing: the missing end
  // tells it.
  if (sprite.format() == Sprite::Format::Svg && !EndsWithClosingTag(sprite.bytes()))
    return "cut short: no closing </svg>";
  const Vec2 natural = sprite.naturalSize();
  const int size = std::clamp(int(std::ceil(std::max(natural.x, natural.y))), 1, kMaxSize);
  SDL_ClearError();
  SDL_Surface* surface = Make(sprite, size);
  if (surface) {
    SDL_FreeSurface(surface);
    return {};
  }
  const std::string reason = SDL_GetError();
  return reason.empty() ? "the decoder gave no picture" : reason;
}
