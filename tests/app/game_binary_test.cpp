// The game's program as scripts and CI start it: flags, exit codes, screenshots, and the error
// line of a broken resource on standard error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "support/scratch_directory.h"

namespace {

// An exit status lies between 0 and 255, so -1 cannot be mistaken for a code the program returned.
struct RunResult {
  int exitCode = -1;
  std::string errors;
};

// The shell splits `flags` into words, so one string can carry several options. The data directory
// lies inside the scratch directory, which lets a test put a stored file there before the run and
// read it afterwards. A second call with the same scratch directory overwrites the error text of
// the first.
RunResult RunGame(const std::string& flags, const ScratchDirectory& scratch) {
  std::string errorFile = scratch.path() + "/stderr.txt";
  std::string command = std::string(TILERISE_BINARY) + " --headless --data-dir " + scratch.path() + "/data " + flags +
                        " >/dev/null 2>" + errorFile;
  int status = std::system(command.c_str());
  RunResult result;
  // WEXITSTATUS means something only when WIFEXITED holds, hence the test before it.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errorFile);
  result.errors.assign(std::istreambuf_iterator<char>(in), {});
  return result;
}

// A missing file, or one shorter than eight bytes, fails the read and gives false; a picture cut
// off after its signature still passes.
bool IsPng(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  char signature[8] = {};
  in.read(signature, 8);
  return in && std::string(signature, 8) == "\x89PNG\r\n\x1a\n";
}

TEST(GameBinary, RunsFramesAndWritesTheScreenshot) {
  ScratchDirectory scratch;
  std::string shot = scratch.path() + "/shot.png";
  RunResult run = RunGame("--frames 5 --fixed-dt 0.0166 --seed 7 --screenshot " + shot, scratch);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(IsPng(shot));
}

TEST(GameBinary, RefusesBadFlagsWithExitCodeTwo) {
  ScratchDirectory scratch;
  // One process per entry, so a refusal cannot hide behind an earlier bad flag. The list mixes
  // unknown names, values out of range (a skill of 1.5), values of the wrong kind and paths that
  // do not exist.
  for (const char* flags : {"--no-such-flag", "--frames -3", "--screenshot shot.jpg", "--lang Klingon",
                            "--assets /no/such/dir", "--fixed-dt 0", "--skill 1.5", "--skill hard",
                            "--autoplay-ads maybe", "--autoplay-levels -1", "--balance-results /no/such.jsonl"}) {
    SCOPED_TRACE(flags);
    RunResult run = RunGame(flags, scratch);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors, "");
  }
}

TEST(GameBinary, ABrokenFirstSceneStopsWithItsFileNamed) {
  ScratchDirectory scratch;
  std::filesystem::create_directories(scratch.path() + "/assets/Scenes");
  // The scene is valid JSON and fails only on its component type, so the error has to come from
  // building the scene, not from parsing it.
  scratch.Write("assets/Scenes/Main.json", R"({"roots": [{"name": "Canvas", "components": [{"type": "Nope"}]}]})");
  RunResult run = RunGame("--frames 2 --assets " + scratch.path() + "/assets", scratch);
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.errors.find("Main.json"), std::string::npos) << run.errors;
}

TEST(GameBinary, ABrokenTuningTableStopsWithOneLineNamingTableRecordAndField) {
  ScratchDirectory scratch;
  // The table is damaged in a copy, which leaves the shipped assets as they are for the other
  // tests.
  std::filesystem::copy(TILERISE_SOURCE_ASSETS, scratch.path() + "/assets", std::filesystem::copy_options::recursive);
  std::string table = scratch.path() + "/assets/Json/cfbt_tile_const.json";
  std::ifstream in(table);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  in.close();
  const std::string friction = "\"MatFriction\": 0.0";
  std::size_t at = text.find(friction);
  // The edit depends on the exact spelling and spacing in the shipped table. If that changes, the
  // test stops here and does not go on to run an undamaged table.
  ASSERT_NE(at, std::string::npos);
  text.replace(at, friction.size(), "\"MatFriction\": \"slippery\"");
  // The temporary stream is closed at the end of this statement, so the whole table is on disk
  // before the program starts.
  std::ofstream(table) << text;

  RunResult run = RunGame("--frames 5 --assets " + scratch.path() + "/assets", scratch);

  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.errors.find("Json/cfbt_tile_const: [0] (id \"1\").MatFriction"), std::string::npos) << run.errors;
}

// A resource root given with --assets brings its own fonts: here its regular face is the bold
// one, so the start panel's words are drawn bold.
TEST(GameBinary, TheAssetRootGivenBringsItsOwnFonts) {
  ScratchDirectory scratch;
  const std::string assets = scratch.path() + "/assets";
  std::filesystem::copy(TILERISE_SOURCE_ASSETS, assets, std::filesystem::copy_options::recursive);
  std::filesystem::copy_file(assets + "/fonts/DejaVuSans-Bold.ttf", assets + "/fonts/DejaVuSans.ttf",
                             std::filesystem::copy_options::overwrite_existing);
  for (const std::string& root : {std::string(TILERISE_SOURCE_ASSETS), assets}) {
    const std::string name = root == assets ? "given" : "shipped";
    RunResult run = RunGame(
        "--frames 2 --no-cache --assets " + root + " --screenshot " + scratch.path() + "/" + name + ".png", scratch);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
  }
  ASSERT_TRUE(IsPng(scratch.path() + "/shipped.png"));
  EXPECT_TRUE(scratch.Read("shipped.png") != scratch.Read("given.png")) << "the words were drawn in the shipped font";
}

TEST(GameBinary, ThePreferenceScreenDrawsHeadlessAndLeavesTheFileAsItWas) {
  ScratchDirectory scratch;
  std::filesystem::create_directories(scratch.path() + "/data");
  const std::string stored = R"({"Highscore":"abc","PlayerName":"Ann","Progress":"40"})";
  scratch.Write("data/prefs.json", stored);
  std::string shot = scratch.path() + "/prefs.png";

  RunResult run = RunGame("--prefs-screen --frames 3 --fixed-dt 0.0166 --screenshot " + shot, scratch);

  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(IsPng(shot));
  EXPECT_NE(run.errors.find(R"(Highscore: expected a whole number from 0 to 2147483647, got "abc")"), std::string::npos)
      << run.errors;
  // Compared as text, not as parsed values: showing the bad Highscore must neither correct it nor
  // reformat the file.
  EXPECT_EQ(scratch.Read("data/prefs.json"), stored);
}

// The player's files and the shipped settings, each broken in its own way: the game starts,
// names the file in one line, keeps what it could not use where it can be rescued, plays, and
// ends with a record it can read at the next start.
TEST(GameBinary, ABadStoredFileOrSettingIsOneLineAndTheGamePlaysOn) {
  struct Case {
    std::string file, text, line;  // line: empty when nothing is wrong enough to be told
    // Where the bad text is kept: a file of the data directory ("data/prefs.json.bad-1"), a key
    // of the preference file ("USER_DATA_MENDED"), or nowhere.
    std::string keptIn;
    bool link = false;  // `file` is a link to a file outside the data directory that holds `text`
  };
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string outOfRange =
      R"({"gold": 100.5, "itemClear": "ten", "levelNow": -4, "levelDifficulty": 9999, "musicOn": 1})";
  const Case cases[] = {
      {"data/prefs.json", R"({"n": 1e400})", "prefs.json: not valid JSON at line 1, column 7: number out of range",
       "data/prefs.json.bad-1"},
      {"data/prefs.json", deep, "prefs.json: nesting deeper than 128", "data/prefs.json.bad-1"},
      {"data/prefs.json", "not the game's", "prefs.json: not valid JSON at line 1, column 2", "data/prefs.json.bad-1"},
      {"data/prefs.json", "", "prefs.json: not valid JSON at line 1, column 1", "data/prefs.json.bad-1"},
      {"data/prefs.json", R"({"USER_DATA": 7})", "prefs.json: \"USER_DATA\": expected a text value, got 7",
       "data/prefs.json.bad-1"},
      {"data/prefs.json", nlohmann::json{{"USER_DATA", R"({"gold": 1e400})"}}.dump(),
       "prefs.json: USER_DATA: not valid JSON at line 1, column 10: number out of range", "USER_DATA_UNREADABLE"},
      {"data/prefs.json", nlohmann::json{{"USER_DATA", deep}}.dump(), "prefs.json: USER_DATA: nesting deeper than 128",
       "USER_DATA_UNREADABLE"},
      {"data/prefs.json", nlohmann::json{{"USER_DATA", "[1, 2]"}}.dump(),
       "prefs.json: USER_DATA: expected an object, got [1,2]", "USER_DATA_UNREADABLE"},
      {"data/prefs.json", nlohmann::json{{"USER_DATA", outOfRange}}.dump(),
       "prefs.json: USER_DATA: mended gold 100.5 to 101, itemClear \"ten\" to 1, musicOn 1 to true, daysSign missing "
       "to 1, levelNow -4 to 1, levelDifficulty 9999 (no such level) to ",
       "USER_DATA_MENDED"},
      {"data/prefs.json.tmp", "not the game's", "", "", true},
      {"assets/Settings/ads.json", R"({"fillRate": 1e400})",
       "Settings/ads.json: not valid JSON at line 1, column 14: number out of range", ""},
      {"assets/Settings/attribution.json", R"({"developerKey": "k", "n": 1e400})",
       "Settings/attribution.json: not valid JSON at line 1, column 28: number out of range", ""},
      {"assets/Settings/physics.json", "{\"gravity\": " + deep + "}", "Settings/physics.json: nesting deeper than 128",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " " + c.line);
    ScratchDirectory scratch;
    std::string assets = TILERISE_SOURCE_ASSETS;
    if (c.file.starts_with("assets/")) {
      assets = scratch.path() + "/assets";
      std::filesystem::copy(TILERISE_SOURCE_ASSETS, assets, std::filesystem::copy_options::recursive);
    }
    std::filesystem::create_directories(scratch.path() + "/data");
    if (c.link) {
      std::filesystem::create_symlink(scratch.Write("outside.txt", c.text), scratch.path() + "/" + c.file);
    } else {
      scratch.Write(c.file, c.text);
    }
    std::string shot = scratch.path() + "/shot.png";

    RunResult run =
        RunGame("--frames 60 --fixed-dt 0.0166 --seed 1 --assets " + assets + " --screenshot " + shot, scratch);

    EXPECT_EQ(run.exitCode, 0) << run.errors.substr(0, 2000);
    EXPECT_TRUE(IsPng(shot));
    if (c.line.empty()) {
      EXPECT_EQ(run.errors, "");
    } else {
      EXPECT_NE(run.errors.find(scratch.path() + "/" + c.file + ": "), std::string::npos) << run.errors.substr(0, 2000);
      EXPECT_NE(run.errors.find(c.line), std::string::npos) << run.errors.substr(0, 2000);
    }
    // The new or mended record was saved, and the next start reads it without a word.
    const nlohmann::json stored = nlohmann::json::parse(scratch.Read("data/prefs.json"), nullptr, false);
    ASSERT_TRUE(stored.is_object()) << scratch.Read("data/prefs.json");
    EXPECT_TRUE(nlohmann::json::parse(stored.value("USER_DATA", ""), nullptr, false).is_object());
    if (c.keptIn.starts_with("data/")) {
      EXPECT_EQ(scratch.Read(c.keptIn), c.text);
    } else if (!c.keptIn.empty()) {
      EXPECT_EQ(stored.value(c.keptIn, ""), nlohmann::json::parse(c.text)["USER_DATA"]);
    }
    if (c.link) {
      EXPECT_EQ(scratch.Read("outside.txt"), c.text);
    }
  }
}

// A new player's first start saves the record at once. A save that cannot be written is told on
// standard error with its reason, and in errors.log when that can still be written, and the game
// plays on. Being root here, the test cannot make a directory read-only with permissions: the
// disks that refuse are made in a mount namespace of its own, where the system allows one.
TEST(GameBinary, ASaveThatFailsIsToldWithItsReasonAndThePlayGoesOn) {
  struct Case {
    const char* what;
    const char* prepare;  // shell commands run on DATA before the game starts
    bool ownDisk;         // DATA is a small disk mounted for the case
    const char* reason;
    bool logged;  // errors.log holds the line too
  };
  const Case cases[] = {
      {"a file stands where the data directory goes", "printf x > DATA", false,
       "could not create DATA/prefs.json.tmp: Not a directory", false},
      {"a read-only disk", "mount -o remount,ro DATA", true,
       "could not create DATA/prefs.json.tmp: Read-only file system", false},
      // errors.log is there already and its page has room: a full disk still takes the line.
      {"a full disk",
       "printf \"earlier\\n\" > DATA/errors.log && (dd if=/dev/zero of=DATA/fill bs=4k 2>/dev/null; true)", true,
       "could not write DATA/prefs.json.tmp: No space left on device", true},
  };
  const bool mountsAllowed = std::system("unshare -rm true >/dev/null 2>&1") == 0;
  int skipped = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.ownDisk && !mountsAllowed) {
      ++skipped;
      continue;
    }
    ScratchDirectory scratch;
    const std::string data = scratch.path() + "/data";
    auto withData = [&](std::string text) {
      for (std::size_t at; (at = text.find("DATA")) != std::string::npos;) text.replace(at, 4, data);
      return text;
    };
    const std::string script =
        std::string(c.ownDisk ? "mkdir DATA && mount -t tmpfs -o size=16k tmpfs DATA && " : "") + c.prepare + " && " +
        TILERISE_BINARY + " --headless --frames 5 --data-dir DATA >/dev/null 2>" + scratch.path() +
        "/stderr.txt; code=$?; cp DATA/errors.log " + scratch.path() + "/errors-copy.log 2>/dev/null; exit $code";
    const std::string command = (c.ownDisk ? "unshare -rm sh -c '" : "sh -c '") + withData(script) + "'";
    const int status = std::system(command.c_str());

    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string line = data + "/prefs.json: not saved: " + withData(c.reason);
    EXPECT_NE(scratch.Read("stderr.txt").find(line), std::string::npos) << scratch.Read("stderr.txt");
    if (c.logged) {
      EXPECT_NE(scratch.Read("errors-copy.log").find("earlier\n" + line), std::string::npos)
          << scratch.Read("errors-copy.log");
    }
  }
  if (skipped > 0) GTEST_SKIP() << skipped << " disk cases need a mount namespace (unshare -rm), not allowed here";
}

TEST(GameBinary, WithNoDisplayAndNoHeadlessItSaysSoAndStops) {
  ScratchDirectory scratch;
  // RunGame would add --headless, the very flag this case has to leave out, so the command is
  // built by hand.
  const std::string errorFile = scratch.path() + "/stderr.txt";
  // The timeout only guards the test run: a game that spins is killed and fails below.
  const std::string command =
      "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy timeout -s KILL 10 " +
      std::string(TILERISE_BINARY) + " --frames 30 --data-dir " + scratch.path() + "/data >/dev/null 2>" + errorFile;
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  // Exactly 1, so a run ended by the timeout does not pass as a refusal.
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream in(errorFile);
  const std::string errors((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(errors.find("Tilerise: no display to open a window on"), std::string::npos) << errors;
  EXPECT_NE(errors.find("run with --headless"), std::string::npos) << errors;
}

// A sound card that is not there: one line of the game's own, none of the sound library's, and
// the game plays on in silence.
TEST(GameBinary, WithNoSoundCardItSaysSoInOneLineAndPlaysSilently) {
  ScratchDirectory scratch;
  const std::string errorFile = scratch.path() + "/stderr.txt";
  // Naming the alsa driver keeps SDL from choosing another one that would work, and hw:99 asks for
  // a card numbered 99. Video uses the dummy driver, so sound is the only thing lacking.
  const std::string command = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa AUDIODEV=hw:99 timeout -s KILL 20 " +
                              std::string(TILERISE_BINARY) + " --headless --frames 30 --data-dir " + scratch.path() +
                              "/data >/dev/null 2>" + errorFile;
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream in(errorFile);
  const std::string errors((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(errors.find("Audio: no sound device"), std::string::npos) << errors;
  EXPECT_NE(errors.find("the game plays silently"), std::string::npos) << errors;
  // With both phrases found above, a single newline means they share one line and nothing else was
  // printed.
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

}  // namespace

TEST(GameBinary, StatsTellTheFirstFrameAsItIsShownAndTheFiguresAtExit) {
  ScratchDirectory scratch;
  std::string command = std::string(TILERISE_BINARY) + " --headless --frames 3 --stats --data-dir " + scratch.path() +
                        "/data >" + scratch.path() + "/out.txt 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::string out = scratch.Read("out.txt");
  std::size_t at = 0;
  // In the order they are written: the first frame while it runs, the figures when it ends.
  for (const char* line :
       {"first frame shown ", "drawn by SDL's software renderer\n", "update: median ", "layout: median ",
        "draw: median ", "present: median ", "frame: median ", "frames run: 3\n", "peak memory: "}) {
    SCOPED_TRACE(line);
    at = out.find(line, at);
    ASSERT_NE(at, std::string::npos) << out;
  }
}
