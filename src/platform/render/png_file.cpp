#include "platform/render/png_file.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <png.h>

namespace {
// Rows read and compressed at a time: small next to the frame, large enough that reading the
// target back costs no more than in one go.
constexpr int kBandRows = 32;

struct Writer {
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  char message[256] = {};

  ~Writer() {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    if (file) std::fclose(file);
  }
};

void OnError(png_structp png, png_const_charp message) {
  auto* writer = static_cast<Writer*>(png_get_error_ptr(png));
  std::snprintf(writer->message, sizeof writer->message, "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// The libpng calls, apart, so that nothing with a destructor lives between the jump point and
// the jump.
bool Encode(Writer& w, int width, int height, std::uint32_t* band, const PngFile::ReadRows& read) {
  if (setjmp(png_jmpbuf(w.png))) return false;
  png_init_io(w.png, w.file);
  // The compressor's own tables are kept small too: a screenshot is written once, and a file a
  // little larger costs nothing next to the memory of the game it is taken of.
  png_set_compression_mem_level(w.png, 5);
  png_set_compression_window_bits(w.png, 13);
  png_set_IHDR(w.png, w.info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(w.png, w.info);
  for (int first = 0; first < height; first += kBandRows) {
    const int rows = height - first < kBandRows ? height - first : kBandRows;
    if (!read(first, rows, band)) {
      std::snprintf(w.message, sizeof w.message, "the picture could not be read at row %d", first);
      return false;
    }
    for (int r = 0; r < rows; ++r)
      png_write_row(w.png, reinterpret_cast<png_const_bytep>(band + std::size_t(r) * width));
  }
  png_write_end(w.png, nullptr);
  return true;
}
}  // namespace

bool PngFile::Write(const std::string& file, int width, int height, const ReadRows& read, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "an empty picture";
    return false;
  }
  std::vector<std::uint32_t> band(std::size_t(width) * kBandRows);
  bool written = false;
  {
    Writer w;
    w.file = std::fopen(file.c_str(), "wb");
    if (!w.file) {
      error = std::strerror(errno);
      return false;
    }
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w, OnError, OnWarning);
    w.info = w.png ? png_create_info_struct(w.png) : nullptr;
    written = w.info && Encode(w, width, height, band.data(), read);
    if (!written) error = w.message[0] ? w.message : "the encoder could not start";
    if (written && std::fflush(w.file) != 0) {
      error = std::strerror(errno);
      written = false;
    }
  }
  if (!written) std::remove(file.c_str());
  return written;
}
