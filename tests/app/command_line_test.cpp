/*
 * Checks in-process how the game's flags become options, without starting the binary. Each test
 * passes its words to one helper, which runs the parser and hands back the exit code, the options
 * and the text written to standard error. An empty exit code means the run may go on, while 2
 * means the flags were refused.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay/autoplay_options.h"

namespace {

// The game's flags as typed: the exit code the run would stop with, if any, and what it set.
struct Parsed {
  std::optional<int> exitCode;
  AppOptions options;
  std::string errors;
};

Parsed Parse(std::vector<std::string> args) {
  // The program name fills argv[0] and goes in before any pointer is taken, since inserting later
  // could move the strings and leave argv dangling.
  args.insert(args.begin(), "tilerise");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  Parsed parsed;
  AutoplayOptions autoplay;
  std::ostringstream errors;
  // The parser's complaints go into a local buffer; std::cerr must get its own buffer back before
  // that local is destroyed.
  std::streambuf* was = std::cerr.rdbuf(errors.rdbuf());
  parsed.exitCode = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), parsed.options, autoplay);
  std::cerr.rdbuf(was);
  parsed.errors = errors.str();
  return parsed;
}

TEST(CommandLine, WindowTakesWidthByHeightInPixelsAndRefusesAnythingElse) {
  struct Case {
    const char* value;
    int width, height;  // 0: refused
  };
  // The limits are tried from both sides: 120 and 16384 pass, 119 and 16385 do not. Leading zeros
  // stay decimal, so 0450 gives 450, not octal 296.
  const Case cases[] = {
      {"720x1280", 720, 1280}, {"1280x720", 1280, 720}, {"120x16384", 120, 16384}, {"0450x0800", 450, 800},
      {"", 0, 0},              {"720", 0, 0},           {"720x", 0, 0},          {"x1280", 0, 0},
      {"720X1280", 0, 0},      {"720*1280", 0, 0},      {"-720x1280", 0, 0},     {"+720x1280", 0, 0},
      {"720x1280x3", 0, 0},    {" 720x1280", 0, 0},     {"720x1280 ", 0, 0},     {"7.5x10", 0, 0},
      {"0x0", 0, 0},           {"119x800", 0, 0},       {"720x16385", 0, 0},     {"99999999999x720", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Parsed run = Parse({"--window", c.value});
    if (c.width == 0) {
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_NE(run.errors.find("--window"), std::string::npos) << run.errors;
      EXPECT_FALSE(run.options.windowSizeGiven);
    } else {
      EXPECT_EQ(run.exitCode, std::nullopt) << run.errors;
      EXPECT_TRUE(run.options.windowSizeGiven);
      EXPECT_EQ(run.options.windowWidth, c.width);
      EXPECT_EQ(run.options.windowHeight, c.height);
    }
  }
}

TEST(CommandLine, RendererTakesOneOfItsThreeWords) {
  EXPECT_EQ(Parse({}).options.renderer, RendererKind::Auto);
  EXPECT_EQ(Parse({"--renderer", "software"}).options.renderer, RendererKind::Software);
  EXPECT_EQ(Parse({"--renderer", "gpu"}).options.renderer, RendererKind::Gpu);
  Parsed wrong = Parse({"--renderer", "vulkan"});
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_NE(wrong.errors.find("--renderer vulkan: not one of auto, gpu, software"), std::string::npos) << wrong.errors;
}

// Without the flag the size is left to the remembered one or the display; a replay brings its
// own size, so the flag is refused beside it.
TEST(CommandLine, WithoutWindowTheSizeIsNotGivenAndAReplayRefusesIt) {
  Parsed plain = Parse({"--frames", "3"});
  EXPECT_EQ(plain.exitCode, std::nullopt);
  EXPECT_FALSE(plain.options.windowSizeGiven);

  // 800x600 would pass alone and other refusals also exit with 2, so the message is what proves
  // the pairing was refused.
  Parsed replay = Parse({"--replay", "run.replay", "--window", "800x600"});
  EXPECT_EQ(replay.exitCode, 2);
  EXPECT_NE(replay.errors.find("--window cannot go with it"), std::string::npos) << replay.errors;
}

}  // namespace
