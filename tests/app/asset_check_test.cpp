// `tilerise --check-assets`: the shipped assets pass, and a root with broken files gets one line
// per fault, each naming its file, and exit code 1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {

// What one run of the program left behind: its exit code, or -1 when the status tells of no normal
// exit, and its output line by line, standard error included.
struct CheckRun {
  int exitCode = -1;
  std::vector<std::string> lines;
};

CheckRun RunCheck(const std::string& root, const ScratchDirectory& scratch) {
  std::string outFile = scratch.path() + "/check.txt";
  // "2>&1" has to follow the file redirection: standard error then goes into the same file, where
  // the tests count its lines too. The other way round it would go to the test's own output.
  std::string command = std::string(TILERISE_BINARY) + " --check-assets " + root + " >" + outFile + " 2>&1";
  int status = std::system(command.c_str());
  CheckRun run;
  // std::system gives a wait status and not the exit code itself, so the code must be unpacked
  // before it is compared with 0 or 1.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(outFile);
  for (std::string line; std::getline(in, line);) run.lines.push_back(line);
  return run;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The shipped folders the check reads, copied so that some files can be broken.
std::string CopyOfShippedAssets(const ScratchDirectory& scratch) {
  fs::path root = fs::path(scratch.path()) / "assets";
  fs::create_directories(root);
  for (const char* folder : {"Json", "Prefabs", "Scenes", "Settings", "Anim", "Tiles", "UI", "_LangImages"})
    fs::copy(fs::path(TILERISE_SOURCE_ASSETS) / folder, root / folder, fs::copy_options::recursive);
  return root.string();
}

// Swaps the first occurrence of `from` and leaves the other bytes as they were, since both streams
// are binary. When the text is not there, the assertion marks the test as failed but returns from
// this helper only, so the caller goes on to its next file.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << file << " no longer holds " << from;
  text.replace(at, from.size(), to);
  std::ofstream(file, std::ios::binary) << text;
}

TEST(AssetCheck, TheShippedAssetsHaveNoFault) {
  ScratchDirectory scratch;
  CheckRun run = RunCheck(TILERISE_SOURCE_ASSETS, scratch);
  EXPECT_EQ(run.exitCode, 0) << Joined(run.lines);
  ASSERT_EQ(run.lines.size(), 1u) << Joined(run.lines);
  // The leading comma and space keep a count such as 10 from passing as 0.
  EXPECT_NE(run.lines[0].find(", 0 faults"), std::string::npos) << run.lines[0];
}

TEST(AssetCheck, AFolderThatIsNotThereIsOneFault) {
  ScratchDirectory scratch;
  CheckRun run = RunCheck(scratch.path() + "/nothing", scratch);
  EXPECT_EQ(run.exitCode, 1);
  // The fault's own line and the closing summary.
  ASSERT_EQ(run.lines.size(), 2u) << Joined(run.lines);
  EXPECT_EQ(run.lines[0], scratch.path() + "/nothing: not a folder of assets");
}

TEST(AssetCheck, EveryBrokenFileGetsItsOwnLine) {
  // One way to break one file. A `cut` is looked at first, then an empty `from`, so a row that has
  // both is cut and its `to` is not used.
  struct Break {
    const char* file;
    const char* from;  // empty: the whole file is replaced
    const char* to;
    const char* line;     // what its fault line says after the file's name
    std::size_t cut = 0;  // not 0: the file is cut to this many bytes instead
  };
  // The text put into ads.json is 8 characters long, so its error is at column 9, one past the
  // end. The expected line for the cut blast.json stops before the line number, which depends on
  // where byte 200 falls in the shipped file.
  const Break breaks[] = {
      {"Prefabs/Battle/BattleRoot.json", R"("type": "Image", "sprite": "UI/game_back")",
       R"("type": "NoSuchPart", "sprite": "UI/game_back")",
       R"(: components[0].type: unknown component type "NoSuchPart")"},
      {"Json/cf_const.json", R"("CleanItemPrice": 60)", R"("CleanItemPrice": "sixty")",
       R"(: [0] (id "1").CleanItemPrice: expected an integer, got "sixty")"},
      {"Tiles/0.svg", "", "<html>not a picture</html>", ": not a picture the sprite loader reads"},
      {"Settings/physics.json", R"("pixelsPerMeter": 100)", R"("pixelsPerMeter": "lots")",
       R"(: pixelsPerMeter: expected a number from 1 to 100000, got "lots")"},
      {"Settings/ads.json", "", "{\"key\": ", ": not valid JSON at line 1, column 9"},
      {"Anim/blast.json", "", "", ": not valid JSON at line ", 200},
      {"_LangImages/German/title.png", "", "", ": cannot be decoded: cut short in its IDAT chunk", 4000},
      {"UI/coin.svg", "", "", ": cannot be decoded: cut short: no closing </svg>", 400},
      {"Anim/blast/star.svg", "", R"(<svg xmlns="http://www.w3.org/2000/svg"></svg>)",
       ": cannot be decoded: its <svg> gives no width and height or viewBox"},
  };
  ScratchDirectory scratch;
  std::string root = CopyOfShippedAssets(scratch);
  for (const Break& b : breaks) {
    fs::path file = fs::path(root) / b.file;
    if (b.cut > 0) fs::resize_file(file, b.cut);
    else if (*b.from == 0) std::ofstream(file, std::ios::binary) << b.to;
    else Replace(file, b.from, b.to);
  }

  CheckRun run = RunCheck(root, scratch);
  EXPECT_EQ(run.exitCode, 1);
  // The newline in front lets the search below ask for one before each file name, the first line's
  // included, so a fault must begin its line with the name. The end of the line is left open.
  std::string output = "\n" + Joined(run.lines);
  for (const Break& b : breaks) {
    SCOPED_TRACE(b.file);
    // Tables and templates are named as the loader takes them, settings by their path on disk.
    std::string file = std::string(b.file).starts_with("Settings/") ? root + "/" + b.file
                       : std::string(b.file).starts_with("Json/")   ? std::string(b.file, std::strlen(b.file) - 5)
                                                                    : std::string(b.file);
    // A table's name has lost the five characters of ".json": the line looked for begins
    // "Json/cf_const: [0]".
    EXPECT_NE(output.find("\n" + file + b.line), std::string::npos) << output;
  }
  // Fatal, because back() on an empty vector is undefined.
  ASSERT_FALSE(run.lines.empty());
  EXPECT_NE(run.lines.back().find(", 9 faults"), std::string::npos) << output;
  // Nine faults and the summary. A broken file that caused a second fault elsewhere would raise
  // the number, and a new row in the table has to raise both counts.
  EXPECT_EQ(run.lines.size(), 10u) << output;
}

}  // namespace
