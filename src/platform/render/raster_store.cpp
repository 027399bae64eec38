#include "platform/render/raster_store.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/content_hash.h"
#include "platform/render/sprite.h"
#include "platform/system/log.h"

namespace fs = std::filesystem;

namespace {
// Raised whenever the file layout or the way pictures are rasterised changes, so that rasters
// of an older game are made again rather than misread.
constexpr std::uint32_t kFormatVersion = 2;
constexpr std::array<char, 4> kMagic = {'T', 'R', 'R', 'S'};
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_RGBA32;

struct Header {
  std::array<char, 4> magic = kMagic;
  std::uint32_t version = kFormatVersion;
  std::uint64_t contentHash = 0;
  std::uint32_t width = 0, height = 0;
  std::uint64_t pixelHash = 0;
};

std::size_t PixelBytes(int width, int height) { return std::size_t(width) * std::size_t(height) * 4; }

// Each temporary file of this process gets a name of its own, so that two stores (or two
// processes) writing the same raster never write into one file.
std::string TemporaryName(const std::string& file) {
  static std::atomic<unsigned> counter{0};
  return fmt::format("{}.{}-{}.tmp", file, getpid(), counter++);
}
}  // namespace

std::string& RasterStore::current() {
  static std::string directory;
  return directory;
}

void RasterStore::SetDirectory(std::string directory) { current() = std::move(directory); }

RasterStore::RasterStore(std::string directory) : directory_(std::move(directory)) {}

std::string RasterStore::FileFor(const Sprite& sprite, int width, int height) const {
  // Named after the picture, not its content, so that a changed picture replaces its old raster
  // instead of leaving it behind; a picture without a name goes by its content.
  const std::string& name = sprite.name();
  std::uint64_t key = name.empty() ? sprite.contentHash() : ContentHash(name.data(), name.size());
  return (fs::path(directory_) / fmt::format("{:016x}-{}x{}.raster", key, width, height)).string();
}

RasterStore::~RasterStore() { Unmap(); }

void RasterStore::Unmap() {
  if (mapped_) munmap(mapped_, mappedSize_);
  mapped_ = nullptr;
  mappedSize_ = 0;
}

SDL_Surface* RasterStore::Load(const Sprite& sprite, int width, int height) {
  if (!enabled()) return nullptr;
  Unmap();
  const int fd = open(FileFor(sprite, width, height).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat file {};
  // The header says the raster's own size (the decoder may have made it a pixel off the shape
  // asked for); a file of another length than that is cut short or damaged. A sound one is
  // mapped whole, its pages brought in at once, and read-only: brought in for writing, every
  // page of a private mapping is copied first (the sky's took most of a millisecond).
  Header header;
  const bool read = fstat(fd, &file) == 0 && std::size_t(file.st_size) > sizeof header &&
                    pread(fd, &header, sizeof header, 0) == ssize_t(sizeof header);
  const bool plausible = read && header.width > 0 && header.height > 0 && header.width <= std::uint32_t(width) + 1 &&
                         header.height <= std::uint32_t(height) + 1;
  const std::size_t size = plausible ? PixelBytes(int(header.width), int(header.height)) : 0;
  const bool whole = plausible && std::size_t(file.st_size) == sizeof(Header) + size;
  void* mapped =
      whole ? mmap(nullptr, sizeof(Header) + size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0) : MAP_FAILED;
  close(fd);
  if (mapped == MAP_FAILED) {
    ++rejected_;
    return nullptr;
  }
  mapped_ = mapped;
  mappedSize_ = sizeof(Header) + size;
  void* pixels = static_cast<char*>(mapped) + sizeof header;
  const bool sound = header.magic == kMagic && header.version == kFormatVersion;
  if (!sound || header.contentHash != sprite.contentHash() || ContentHash(pixels, size) != header.pixelHash) {
    Unmap();
    ++rejected_;
    return nullptr;
  }
  // The pitch of a 32-bit surface is its width in bytes, so the pixels are one run.
  const int w = int(header.width), h = int(header.height);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, kPixelFormat);
  if (!surface) return nullptr;
  ++hits_;
  return surface;
}

void RasterStore::Save(const Sprite& sprite, int width, int height, SDL_Surface* surface) {
  if (!enabled() || !writable_ || !surface) return;
  if (!madeDirectory_) {
    std::error_code error;
    fs::create_directories(directory_, error);
    if (error) return Unwritable(error.message());
    madeDirectory_ = true;
  }
  SDL_Surface* pixels = surface->format->format == kPixelFormat && surface->pitch == surface->w * 4
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, kPixelFormat, 0);
  if (!pixels) return;
  Header header;
  header.contentHash = sprite.contentHash();
  header.width = std::uint32_t(pixels->w);
  header.height = std::uint32_t(pixels->h);
  const std::size_t size = PixelBytes(pixels->w, pixels->h);
  header.pixelHash = ContentHash(pixels->pixels, size);
  std::string file = FileFor(sprite, width, height);
  Write(file, &header, sizeof header, pixels->pixels, size);
  if (pixels != surface) SDL_FreeSurface(pixels);
}

void RasterStore::Write(const std::string& file, const void* header, std::size_t headerSize, const void* pixels,
                        std::size_t pixelSize) {
  // A cache needs no sync before the rename: a file cut short by a power cut fails its pixel
  // hash on the next load and is made again.
  const std::string temporary = TemporaryName(file);
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      return Unwritable(std::strerror(errno));
    }
    out.write(static_cast<const char*>(header), std::streamsize(headerSize));
    out.write(static_cast<const char*>(pixels), std::streamsize(pixelSize));
    out.close();
    if (!out) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      return Unwritable("the write did not finish");
    }
  }
  std::error_code error;
  fs::rename(temporary, file, error);
  if (!error) return;
  std::error_code ignored;
  fs::remove(temporary, ignored);
  Unwritable(error.message());
}

void RasterStore::Unwritable(const std::string& why) {
  writable_ = false;
  // An error line, so that it is told whatever the log's switch says; the game plays on.
  Log::Error(Log::Format("{0}: cannot keep rasterised pictures here ({1}); they are rasterised afresh each run",
                         directory_, why));
}
