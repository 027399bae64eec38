#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/app/renderer_picker.h"

// How the game was started: the command line's flags, parsed by the game's main().
struct AppOptions {
  bool headless = false;     // no window on screen, no display or audio device needed
  int frames = 0;            // stop after this many frames; 0 runs until the window closes
  float fixedDeltaTime = 0;  // a forced frame step in seconds; 0 uses the real frame time
  std::optional<std::uint64_t> seed;
  std::string screenshotFile;                  // PNG of the last frame drawn
  std::string dataDirectory;                   // the player's data; empty: the platform default
  std::string assetsDirectory;                 // the resource root; empty: beside the binary or the source tree
  std::string cacheDirectory;                  // rasterised pictures kept between runs; empty: the platform default
  bool noCache = false;                        // keep no rasters between runs
  std::string language;                        // overrides the system language when set
  bool prefsScreen = false;                    // the sample preference screen instead of the game
  bool stats = false;                          // print the frame figures at exit (frame_stats.h)
  RendererKind renderer = RendererKind::Auto;  // how a window is drawn (renderer_picker.h)
  // The window's size: given (--window, a remembered size, a replay's) or, when not, the
  // tallest of the game's shape that fits the display (headless: this one).
  int windowWidth = 450;
  int windowHeight = 800;
  bool windowSizeGiven = false;

  std::string recordFile;  // write the run here for a replay (replay_file.h)
  std::string replayFile;  // play this recording back instead of live input
};
