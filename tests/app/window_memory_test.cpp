#include "app/window_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "platform/app/app_options.h"
#include "platform/system/memory_preference_store.h"
#include "platform/system/system_info.h"
#include "support/game_process.h"
#include "support/scratch_directory.h"

namespace {

struct Recalled {
  AppOptions options;
  std::string errors;
};

Recalled Recall(const std::string& file, AppOptions options = {}) {
  std::ostringstream errors;
  WindowMemory::Recall(file, options, errors);
  return {options, errors.str()};
}

// The stored size opens the window when it is one a window can take; anything else is passed
// over with one line naming the file and the key, and a file the store itself would refuse is
// left to the store to report.
TEST(WindowMemory, AGoodStoredSizeOpensTheWindowAndABadOneIsOneLine) {
  struct Case {
    const char* file;   // prefs.json as stored
    int width, height;  // 0: the usual size
    bool line;
  };
  const Case cases[] = {
      {R"({"WINDOW_SIZE": "1280x720"})", 1280, 720, false},
      {R"({"USER_DATA": "{}", "WINDOW_SIZE": "600x900"})", 600, 900, false},
      {R"({"USER_DATA": "{}"})", 0, 0, false},
      {R"({"WINDOW_SIZE": "huge"})", 0, 0, true},
      {R"({"WINDOW_SIZE": "10x10"})", 0, 0, true},
      {R"({"WINDOW_SIZE": 1280})", 0, 0, true},
      {R"({"WINDOW_SIZE": ""})", 0, 0, true},
      {R"({"WINDOW_SIZE": )", 0, 0, false},
      {R"(["1280x720"])", 0, 0, false},
  };
  ScratchDirectory scratch;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = scratch.Write("prefs.json", c.file);
    Recalled run = Recall(file);
    const AppOptions usual;
    EXPECT_EQ(run.options.windowSizeGiven, c.width != 0);
    EXPECT_EQ(run.options.windowWidth, c.width != 0 ? c.width : usual.windowWidth);
    EXPECT_EQ(run.options.windowHeight, c.height != 0 ? c.height : usual.windowHeight);
    if (c.line) {
      EXPECT_NE(run.errors.find(file + ": WINDOW_SIZE: "), std::string::npos) << run.errors;
      EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    } else {
      EXPECT_EQ(run.errors, "");
    }
  }
  EXPECT_EQ(Recall(scratch.path() + "/no-such.json").errors, "");
}

// A size given on the command line or by a replay wins, and a headless run keeps its own size,
// so that its pictures do not depend on how the player last left the window.
TEST(WindowMemory, AGivenSizeOrAHeadlessRunIsNotOverridden) {
  ScratchDirectory scratch;
  const std::string file = scratch.Write("prefs.json", R"({"WINDOW_SIZE": "1280x720"})");
  AppOptions given;
  given.windowWidth = 800;
  given.windowHeight = 600;
  given.windowSizeGiven = true;
  AppOptions headless;
  headless.headless = true;
  for (const AppOptions& options : {given, headless}) {
    Recalled run = Recall(file, options);
    EXPECT_EQ(run.options.windowWidth, options.windowWidth);
    EXPECT_EQ(run.options.windowHeight, options.windowHeight);
  }
}

TEST(WindowMemory, KeepsASizeAWindowCanOpenAt) {
  MemoryPreferenceStore store;
  WindowMemory::Keep(store, 1280, 720);
  EXPECT_EQ(store.GetString(WindowMemory::kKey), "1280x720");
  WindowMemory::Keep(store, 0, 0);  // minimised
  EXPECT_EQ(store.GetString(WindowMemory::kKey), "1280x720");
}

// The width and height a PNG file says it has.
std::pair<int, int> PictureSize(const std::string& png) {
  auto at = [&png](std::size_t k) {
    return (int(static_cast<unsigned char>(png[k])) << 24) | (int(static_cast<unsigned char>(png[k + 1])) << 16) |
           (int(static_cast<unsigned char>(png[k + 2])) << 8) | int(static_cast<unsigned char>(png[k + 3]));
  };
  return png.size() < 24 ? std::pair{0, 0} : std::pair{at(16), at(20)};
}

// The game's binary: a window resized (here by a replay, as the player's hand would) is kept in
// the data directory, the next run in a window opens at that size, and --window overrides it.
TEST(WindowMemory, AResizedWindowOpensTheNextRunAtItsSize) {
  ScratchDirectory scratch;
  const std::string replay = scratch.Write("resized.replay", "tilerise-replay 1\ngame " + SystemInfo::version() +
                                                                 "\nseed 1\nstep 0.016666668\nclock 1798869906075 0\n"
                                                                 "language English\nscreen 450 800\nprefs {}\n"
                                                                 "2 size 1280 720\nend 5\n");
  const std::string data = scratch.path() + "/data";
  const std::string errors = scratch.path() + "/errors.txt";
  GameProcess resized = GameProcess::Run("--headless --replay " + replay + " --data-dir " + data, errors);
  ASSERT_EQ(resized.exitCode, 0) << resized.errors;
  EXPECT_NE(scratch.Read("data/prefs.json").find(R"("WINDOW_SIZE": "1280x720")"), std::string::npos)
      << scratch.Read("data/prefs.json");

  struct Case {
    const char* flags;
    std::pair<int, int> size;
  };
  for (const Case& c : {Case{"", {1280, 720}}, Case{"--window 500x700", {500, 700}}}) {
    SCOPED_TRACE(c.flags);
    const std::string shot = scratch.path() + "/shot.png";
    GameProcess next = GameProcess::Run(
        std::string("--frames 2 --fixed-dt 0.0166667 --data-dir ") + data + " --screenshot " + shot + " " + c.flags,
        errors);
    ASSERT_EQ(next.exitCode, 0) << next.errors;
    EXPECT_EQ(PictureSize(scratch.Read("shot.png")), c.size);
  }
}

}  // namespace
