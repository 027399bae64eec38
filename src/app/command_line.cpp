/*
 * Turns the argument list into filled option structs or an exit code. Flags are first bound to
 * fields of the options or to locals; parsing writes those targets, and the checks that need more
 * than the parser's own rules run afterwards, the first failure ending the call. The replay check
 * reads the parser's counts, so it has to come after parsing. An empty result tells the caller to
 * carry on; the options may be partly filled when an exit code comes back.
 */
#include "app/command_line.h"

#include <iostream>

#include <CLI/CLI.hpp>

#include "app/autoplay/autoplay_flags.h"
#include "platform/app/renderer_picker.h"
#include "platform/app/window_size.h"
#include "platform/base/random.h"
#include "platform/system/system_info.h"

namespace {

// A recording needs a fixed step; without --fixed-dt it takes the display's usual rate.
constexpr float kRecordingStep = 1.f / 60;

void AddReplayFlags(CLI::App& app, AppOptions& options) {
  app.add_option("--record", options.recordFile,
                 "Write the run to this file for --replay (a fixed step: 1/60 s if --fixed-dt is not given)");
  app.add_option("--replay", options.replayFile, "Play a recorded run back, then stop (--screenshot: its last frame)");
}

// A replay brings its own seed, step, length and language: a flag that would change them is
// refused rather than quietly ignored. A recording draws its seed now when none is given.
std::optional<int> CheckReplayFlags(const CLI::App& app, AppOptions& options) {
  if (!options.replayFile.empty()) {
    // Counting asks whether a flag was typed, not what it holds, so --frames 0 is refused as well.
    // --record is in the list, so one run cannot replay and record at once.
    for (const char* flag : {"--record", "--seed", "--fixed-dt", "--frames", "--lang", "--window"}) {
      if (app.count(flag) == 0) continue;
      std::cerr << "tilerise: --replay: " << flag << " cannot go with it: the recording sets the run\n\n" << app.help();
      return 2;
    }
  }
  if (!options.recordFile.empty()) {
    // The parser accepts steps from 0.0001 to 1 only, so zero here means no step was given:
    // --fixed-dt 0.02 stays, otherwise the step becomes 1/60.
    if (options.fixedDeltaTime == 0) options.fixedDeltaTime = kRecordingStep;
    // Kept in options so that GameServices::ApplyOptions seeds the generator with this same
    // number.
    if (!options.seed) options.seed = Random::seed();
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& options, AutoplayOptions& autoplay,
                                    std::optional<std::string>* checkAssets) {
  CLI::App app{"Tilerise: tap three tiles of one picture before the board reaches the top."};
  app.name("tilerise");
  bool version = false;
  // Held apart from options.seed, which is itself optional: zero is a valid seed, so the number
  // alone could not show whether the flag was given.
  std::uint64_t seed = 0;
  std::string window;
  app.add_flag("--headless", options.headless, "No window on screen; runs without a display or audio device");
  app.add_option("--frames", options.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
  app.add_option("--fixed-dt", options.fixedDeltaTime, "A fixed frame step in seconds")
      ->check(CLI::Range(0.0001f, 1.0f));
  auto* seedOption = app.add_option("--seed", seed, "Seed of the shared random generator");
  app.add_option("--screenshot", options.screenshotFile, "Write the last frame to this PNG file");
  app.add_option("--data-dir", options.dataDirectory, "The player's data directory");
  app.add_option("--assets", options.assetsDirectory, "The resource root")->check(CLI::ExistingDirectory);
  app.add_option("--cache-dir", options.cacheDirectory,
                 "Where rasterised pictures are kept between runs (default $XDG_CACHE_HOME/tilerise)");
  app.add_flag("--no-cache", options.noCache, "Keep no rasterised pictures between runs");
  app.add_option("--lang", options.language, "Play in this language (an English name, e.g. French)");
  app.add_option("--window", window,
                 "The window's size in pixels, WxH (default: the last size the player left it at, else the "
                 "tallest 9:16 window the screen has room for; headless 450x800)")
      ->type_name("WxH");
  std::string renderer = "auto";
  app.add_option("--renderer", renderer,
                 "How the window is drawn: gpu (the display's OpenGL), software, or auto (OpenGL unless its only "
                 "driver is a software rasteriser; the default)")
      ->type_name("auto|gpu|software");
  app.add_flag("--prefs-screen", options.prefsScreen,
               "Show the sample preference screen over the player's preference file instead of the game");
  app.add_flag("--stats", options.stats,
               "At exit, print the frame time split into update, layout, draw and present (median and 99th "
               "percentile), the frames run and the peak memory; F3 shows them in the window");
  app.add_flag("--version", version, "Print the version and stop");
  std::string checkRoot;
  // The folder may be left off, so the option's own state, not checkRoot, tells whether the check
  // was asked for.
  auto* checkOption = app.add_option("--check-assets", checkRoot,
                                     "Load every shipped file under DIR (default: the asset root), print each fault, "
                                     "and stop: exit code 1 if there is one")
                          ->expected(0, 1)
                          ->type_name("[DIR]");
  AddReplayFlags(app, options);
  AutoplayFlags::AddTo(app, autoplay);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError, so it has to be caught first; the handler below would
    // otherwise report help as a bad flag and return 2.
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "tilerise: " << e.what() << "\n\n" << app.help();
    return 2;
  }
  // Comes before the checks below, so --version with an unusable --window still prints the version
  // and returns 0, while a flag the parser itself rejects has already returned 2.
  if (version) {
    std::cout << "tilerise " << SystemInfo::version() << "\n";
    return 0;
  }
  if (*seedOption) options.seed = seed;
  if (app.count("--window") > 0) {
    std::string error;
    std::optional<WindowSize> size = WindowSize::Parse(window, error);
    if (!size) {
      std::cerr << "tilerise: --window " << window << ": " << error << "\n\n" << app.help();
      return 2;
    }
    options.windowWidth = size->width;
    options.windowHeight = size->height;
    options.windowSizeGiven = true;
  }
  // The preset text auto goes the same way as a typed value, so the renderer is set on each run
  // that gets this far.
  if (std::optional<RendererKind> kind = RendererPicker::Parse(renderer)) {
    options.renderer = *kind;
  } else {
    std::cerr << "tilerise: --renderer " << renderer << ": not one of auto, gpu, software\n\n" << app.help();
    return 2;
  }
  if (*checkOption && checkAssets) *checkAssets = checkRoot;
  if (std::optional<int> exitCode = CheckReplayFlags(app, options)) return exitCode;
  // The comparison minds case: shot.png passes, shot.PNG is refused.
  if (!options.screenshotFile.empty() && !options.screenshotFile.ends_with(".png")) {
    std::cerr << "tilerise: --screenshot: the file name must end in .png\n\n" << app.help();
    return 2;
  }
  return std::nullopt;
}
