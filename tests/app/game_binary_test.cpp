// The game's program as scripts and CI start it: flags, exit codes, screenshots, and the error
// line of a broken resource on standard error.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>

#include "support/scratch_directory.h"

namespace {

struct RunResult {
  int exitCode = -1;
  std::string errors;
};

RunResult RunGame(const std::string& flags, const ScratchDirectory& scratch) {
  std::string errorFile = scratch.path() + "/stderr.txt";
  std::string command = std::string(TILERISE_BINARY) + " --headless --data-dir " + scratch.path() + "/data " + flags +
                        " >/dev/null 2>" + errorFile;
  int status = std::system(command.c_str());
  RunResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errorFile);
  result.errors.assign(std::istreambuf_iterator<char>(in), {});
  return result;
}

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
  for (const char* flags : {"--no-such-flag", "--frames -3", "--screenshot shot.jpg", "--lang Klingon",
                            "--assets /no/such/dir", "--fixed-dt 0"}) {
    SCOPED_TRACE(flags);
    RunResult run = RunGame(flags, scratch);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors, "");
  }
}

TEST(GameBinary, ABrokenFirstSceneStopsWithItsFileNamed) {
  ScratchDirectory scratch;
  std::filesystem::create_directories(scratch.path() + "/assets/Scenes");
  scratch.Write("assets/Scenes/Main.json", R"({"roots": [{"name": "Canvas", "components": [{"type": "Nope"}]}]})");
  RunResult run = RunGame("--frames 2 --assets " + scratch.path() + "/assets", scratch);
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.errors.find("Main.json"), std::string::npos) << run.errors;
}

TEST(GameBinary, ABrokenTuningTableStopsWithOneLineNamingTableRecordAndField) {
  ScratchDirectory scratch;
  std::filesystem::copy(TILERISE_SOURCE_ASSETS, scratch.path() + "/assets", std::filesystem::copy_options::recursive);
  std::string table = scratch.path() + "/assets/Json/cfbt_tile_const.json";
  std::ifstream in(table);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  in.close();
  const std::string friction = "\"MatFriction\": 0.0";
  std::size_t at = text.find(friction);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, friction.size(), "\"MatFriction\": \"slippery\"");
  std::ofstream(table) << text;

  RunResult run = RunGame("--frames 5 --assets " + scratch.path() + "/assets", scratch);

  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.errors.find("Json/cfbt_tile_const: [0] (id \"1\").MatFriction"), std::string::npos) << run.errors;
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
  EXPECT_EQ(scratch.Read("data/prefs.json"), stored);
}

}  // namespace
