#include "platform/render/raster_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "headless_window.h"
#include "platform/render/sprite_cache.h"
#include "platform/system/data_directory.h"
#include "platform/testing/capture_log_sink.h"
#include "support/engine_globals_guard.h"
#include "support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {
// A run of the game as far as its pictures go: a sprite cache of its own over the window's
// renderer, reading and keeping rasters in whatever folder is set when it is made.
struct PictureRun {
  int rasterised = 0, read = 0, rejected = 0;
  std::vector<Uint32> pixels;  // the texture drawn over black
};

class RasterStoreTest : public HeadlessWindow {
 protected:
  static std::shared_ptr<Sprite> Picture(const char* colour) {
    return Svg(std::string("<rect x='4' y='4' width='40' height='24' fill='") + colour + "'/>", 48, 32);
  }

  PictureRun RunOnce(const Sprite& sprite) {
    SpriteCache cache(app->renderer());
    SDL_Texture* texture = cache.Get(sprite, {96, 64}, 1).texture;
    PictureRun run{cache.rasterCount(), cache.store().hits(), cache.store().rejected(), {}};
    if (texture) run.pixels = PixelsOf(texture);
    return run;
  }

  std::vector<Uint32> PixelsOf(SDL_Texture* texture) {
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    SDL_Renderer* r = app->renderer();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_Rect rect{0, 0, w, h};
    SDL_RenderCopy(r, texture, nullptr, &rect);
    std::vector<Uint32> pixels(std::size_t(w) * std::size_t(h));
    SDL_RenderReadPixels(r, &rect, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4);
    return pixels;
  }

  std::vector<fs::path> KeptFiles() const {
    std::vector<fs::path> files;
    std::error_code ignored;
    if (fs::is_directory(scratch.path()))
      for (const auto& item : fs::directory_iterator(scratch.path(), ignored)) files.push_back(item.path());
    return files;
  }

  ScratchDirectory scratch;
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  EngineGlobalsGuard globals;
};

void Rewrite(const fs::path& file, const std::function<void(std::string&)>& change) {
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  change(bytes);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}
}  // namespace

TEST_F(RasterStoreTest, AKeptRasterIsReadBackUnlessItIsStaleOrDamaged) {
  struct Case {
    const char* name;
    const char* colourNext;                    // the picture on the second run
    std::function<void(std::string&)> damage;  // done to the kept file between the runs
    bool readBack;
  };
  const std::vector<Case> cases = {
      {"kept", "#ff0000", nullptr, true},
      {"picture changed", "#00ff00", nullptr, false},
      {"a pixel flipped", "#ff0000", [](std::string& b) { b[b.size() / 2] ^= 0x40; }, false},
      {"cut short", "#ff0000", [](std::string& b) { b.resize(b.size() - 100); }, false},
      {"one byte too many", "#ff0000", [](std::string& b) { b.push_back('x'); }, false},
      {"an older format", "#ff0000", [](std::string& b) { b[4] = char(b[4] + 1); }, false},
      {"header only", "#ff0000", [](std::string& b) { b.resize(16); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(scratch.path());
    RasterStore::SetDirectory(scratch.path());
    PictureRun first = RunOnce(*Picture("#ff0000"));
    EXPECT_EQ(first.rasterised, 1);
    ASSERT_EQ(KeptFiles().size(), 1u);
    if (c.damage) Rewrite(KeptFiles()[0], c.damage);

    auto next = Picture(c.colourNext);
    PictureRun second = RunOnce(*next);
    EXPECT_EQ(second.read, c.readBack ? 1 : 0);
    EXPECT_EQ(second.rejected, c.readBack ? 0 : 1);
    EXPECT_EQ(second.rasterised, c.readBack ? 0 : 1);
    // What is read back, or made again, is what rasterising this picture gives.
    RasterStore::SetDirectory("");
    EXPECT_EQ(second.pixels, RunOnce(*next).pixels);

    // A rejected file has been replaced by a sound one, in place: the next run reads it.
    RasterStore::SetDirectory(scratch.path());
    PictureRun third = RunOnce(*next);
    EXPECT_EQ(third.read, 1);
    EXPECT_EQ(third.rasterised, 0);
    EXPECT_EQ(KeptFiles().size(), 1u);
  }
}

TEST_F(RasterStoreTest, AWideBarAtAnyWidthIsReadBackOnTheNextRun) {
  // The decoder fits a picture into the size asked for by its own reckoning, so a wide bar may
  // come out a pixel narrower than asked (a level's progress bar asked for at 250 x 26 is
  // 249 x 26); each raster is kept under the size asked for, and found there the next run.
  RasterStore::SetDirectory(scratch.path());
  auto bar = Svg("<rect x='2' y='2' width='416' height='40' rx='20' fill='#243273'/>", 420, 44);
  for (int width = 240; width <= 260; ++width) {
    SCOPED_TRACE(width);
    const Vec2 drawn{float(width), float(width) * 44 / 420};
    {
      SpriteCache cache(app->renderer());
      ASSERT_TRUE(cache.Get(*bar, drawn, 1).texture);
      EXPECT_EQ(cache.rasterCount(), 1);
    }
    SpriteCache next(app->renderer());
    ASSERT_TRUE(next.Get(*bar, drawn, 1).texture);
    EXPECT_EQ(next.rasterCount(), 0);
    EXPECT_EQ(next.store().hits(), 1);
  }
}

TEST_F(RasterStoreTest, SwitchedOffOrUnwritableTheGameRasterisesAndDrawsWithoutKeeping) {
  globals.CaptureLogOnly(log);
  const std::string blocked = scratch.Write("not-a-folder", "x") + "/rasters";
  struct Case {
    const char* name;
    std::string directory;
    int errorLines;
  };
  const Case cases[] = {{"switched off", "", 0}, {"under a file", blocked, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log->lines.clear();
    RasterStore::SetDirectory(c.directory);
    SpriteCache cache(app->renderer());
    // Two pictures, but the folder is told of once.
    EXPECT_TRUE(cache.Get(*Picture("#ff0000"), {96, 64}, 1).texture);
    EXPECT_TRUE(cache.Get(*Picture("#0000ff"), {96, 64}, 1).texture);
    EXPECT_EQ(cache.rasterCount(), 2);
    EXPECT_EQ(cache.store().hits(), 0);
    int errors = 0;
    for (const auto& line : log->lines) errors += line.level == LogLevel::Error && line.text.find(blocked) == 0;
    EXPECT_EQ(errors, c.errorLines);
  }
  EXPECT_EQ(KeptFiles().size(), 1u);  // only the file in the way
}

TEST_F(RasterStoreTest, CacheFolderFollowsTheEnvironment) {
  struct Case {
    const char* xdgCacheHome;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/cache/me", "/home/me", "/cache/me/tilerise"},
      {nullptr, "/home/me", "/home/me/.cache/tilerise"},
      {"relative/dir", "/home/me", "/home/me/.cache/tilerise"},  // XDG paths must be absolute
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.xdgCacheHome ? c.xdgCacheHome : "unset"));
    EXPECT_EQ(DataDirectory::CacheDefaultFor(c.xdgCacheHome, c.home), c.expected);
  }
}
