/*
 * Writes pictures through PngFile::Write into a scratch directory and checks the outcome
 * independently: a finished file is decoded with ImageLibrary and compared pixel by pixel, while a
 * failed write must give its reason and leave nothing at the path. The rows come from a generator
 * that computes a pixel from its place in the whole picture, so the check can work out the
 * expected value again.
 */
#include "platform/render/png_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <SDL2/SDL.h>

#include "platform/render/image_library.h"
#include "support/scratch_directory.h"

namespace {
// A colour of its own for every pixel, so that a band out of place shows.
std::uint32_t Rgba(int x, int y) { return 0xFF000000u | std::uint32_t(y * 7 % 256) << 8 | std::uint32_t(x * 31 % 256); }

// `first` counts from the top of the picture but `rgba` starts at the band, so r indexes the
// buffer and first + r picks the colour.
PngFile::ReadRows Picture(int width) {
  return [width](int first, int rows, std::uint32_t* rgba) {
    for (int r = 0; r < rows; ++r)
      for (int x = 0; x < width; ++x) rgba[std::size_t(r) * width + x] = Rgba(x, first + r);
    return true;
  };
}
}  // namespace

TEST(PngFile, APictureWrittenBandByBandReadsBackPixelForPixel) {
  ScratchDirectory scratch;
  const std::string file = scratch.path() + "/shot.png";
  const int width = 5, height = 70;  // rows of two whole bands and part of a third
  std::string error;
  ASSERT_TRUE(PngFile::Write(file, width, height, Picture(width), error)) << error;
  std::string missing;
  const ImageLibrary* image = ImageLibrary::Load(missing);
  ASSERT_TRUE(image) << missing;
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  ASSERT_TRUE(rw);
  SDL_Surface* read = image->LoadPNG_RW(rw);
  SDL_RWclose(rw);
  ASSERT_TRUE(read);
  // The decoder may choose another pixel format, so the words are comparable with Rgba's after
  // this conversion.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGBA32, 0);
  ASSERT_EQ(rgba->w, width);
  ASSERT_EQ(rgba->h, height);
  int wrong = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      wrong += static_cast<const std::uint32_t*>(rgba->pixels)[y * rgba->pitch / 4 + x] != Rgba(x, y);
  EXPECT_EQ(wrong, 0);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(read);
}

TEST(PngFile, AFailedWriteSaysWhyAndLeavesNoFile) {
  ScratchDirectory scratch;
  std::ofstream(scratch.path() + "/plain") << "not a folder";
  const std::string shortRead = scratch.path() + "/short.png";
  // Calls starting at rows 0 and 32 succeed and the one at 64 is refused, hence "row 64" below.
  auto failsAtRow40 = [](int first, int rows, std::uint32_t* rgba) {
    return first < 40 && Picture(4)(first, rows, rgba);
  };
  struct Case {
    std::string file;
    PngFile::ReadRows read;
    std::string says;
  };
  const Case cases[] = {
      {shortRead, failsAtRow40, "row 64"},
      {scratch.path() + "/plain/shot.png", Picture(4), "Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string error;
    EXPECT_FALSE(PngFile::Write(c.file, 4, 80, c.read, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(c.file));
  }
}
