// Replay files as the recorder writes them and as the game reads them: what it writes reads
// back exactly, and a file it cannot replay is refused with one line naming the file and the
// line, exit code 2, and no crash.
#include "platform/app/replay_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "platform/system/system_info.h"
#include "support/game_process.h"
#include "support/scratch_directory.h"

namespace {

// Lines 1-8 the header, 9-11 the events, 12 the end.
std::string AValidRecording() {
  return fmt::format(
      "tilerise-replay 1\ngame {}\nseed 7\nstep 0.016666668\nclock 1767346200000 3600\nlanguage English\n"
      "screen 450 800\nprefs {{\"USER_DATA\": \"{{\\\"gold\\\":5}}\"}}\n12 down 225 400.5 1\n12 up 225 400.5 1\n"
      "30 back\nend 40\n",
      SystemInfo::version());
}

// Changes the first occurrence only. A text that is not found fails the test, so a case cannot
// quietly run on an unchanged recording.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(ReplayFile, WhatTheRecorderWritesReadsBackExactlyAndACutFileIsRefused) {
  ReplayFile written;
  written.gameVersion = SystemInfo::version();
  // This is 2^64 - 59: too large for a signed 64-bit number and not exact as a double, so a detour
  // through either would show.
  written.seed = 18446744073709551557ull;
  written.step = 1.f / 60;
  written.clockStartUnixMilliseconds = 1767346200123;
  written.utcOffsetSeconds = -16200;
  written.language = "ChineseSimplified";
  written.screenWidth = 900;
  written.screenHeight = 1600;
  // The newline must be escaped for the preferences to stay on their one header line; the quotes,
  // the UTF-8 bytes and the empty value must survive as well.
  written.preferences = {{"USER_DATA", "{\"gold\":5}\n\"quoted\" \xe4\xb8\xad"}, {"volume", ""}};
  ReplayFile::Event tap;
  tap.frame = 3;
  // Neither coordinate is exact in binary, so the text needs enough digits to give back the same
  // floats.
  tap.pointer = {PointerEvent::Kind::Move, {0.1f, 1279.99f}, 2};
  ReplayFile::Event away;
  // The same frame as the tap: several events may share a frame, and they read back in written
  // order.
  away.frame = 3;
  away.type = ReplayFile::Event::Type::App;
  away.app = AppEvents::Kind::WentToBackground;
  ReplayFile::Event resized;
  resized.frame = 9;
  resized.type = ReplayFile::Event::Type::Resize;
  resized.width = 800;
  resized.height = 450;
  const std::string text = written.HeaderText() + ReplayFile::EventLine(tap) + ReplayFile::EventLine(away) +
                           ReplayFile::EventLine(resized) + ReplayFile::EndLine(9);
  ScratchDirectory scratch;
  const std::string file = scratch.Write("run.replay", text);

  std::string error;
  std::optional<ReplayFile> read = ReplayFile::Read(file, error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->seed, written.seed);
  EXPECT_EQ(read->step, written.step);
  EXPECT_EQ(read->clockStartUnixMilliseconds, written.clockStartUnixMilliseconds);
  EXPECT_EQ(read->utcOffsetSeconds, written.utcOffsetSeconds);
  EXPECT_EQ(read->language, written.language);
  EXPECT_EQ(read->screenWidth, 900);
  EXPECT_EQ(read->preferences, written.preferences);
  ASSERT_EQ(read->events.size(), 3u);
  EXPECT_EQ(read->events[0].pointer.kind, PointerEvent::Kind::Move);
  EXPECT_EQ(read->events[0].pointer.position, tap.pointer.position);
  EXPECT_EQ(read->events[0].pointer.pointerId, 2);
  EXPECT_EQ(read->events[1].app, AppEvents::Kind::WentToBackground);
  EXPECT_EQ(read->events[2].width, 800);
  // The last event is also on frame 9, so an event on the end frame itself is accepted.
  EXPECT_EQ(read->frames, 9);

  // Cut anywhere, even where a number still reads as a smaller one, it is refused.
  for (std::size_t size = 0; size < text.size(); ++size) {
    // Sizes run from the empty file to the text without its final newline, where "end 9" looks
    // complete but is still refused.
    SCOPED_TRACE(size);
    scratch.Write("cut.replay", text.substr(0, size));
    EXPECT_FALSE(ReplayFile::Read(scratch.path() + "/cut.replay", error));
    // rfind with position 0 matches only at the start, so the message must begin with the file's
    // path.
    EXPECT_EQ(error.rfind(scratch.path() + "/cut.replay", 0), 0u) << error;
  }
}

TEST(ReplayFile, AFileTheGameCannotReplayStopsItWithExitCodeTwoAndTheFileAndLineNamed) {
  struct Case {
    const char* what;
    std::string text;
    std::string error;  // after "FILE"
  };
  const std::string valid = AValidRecording();
  const Case cases[] = {
      {"not a replay", Replaced(valid, "tilerise-replay 1", "tilerise-replai 1"), ":1: not a replay"},
      {"another format version", Replaced(valid, "tilerise-replay 1", "tilerise-replay 2"),
       ":1: format version 2; this game reads version 1"},
      {"another game version", Replaced(valid, "game " + SystemInfo::version(), "game 0.0.0-other"),
       ":2: recorded by version 0.0.0-other of the game"},
      {"a field out of its range", Replaced(valid, "screen 450 800", "screen 450 0"),
       ":7: screen: height: expected a whole number from 1 to 16384, got \"0\""},
      {"preferences that are not JSON", Replaced(valid, "prefs {", "prefs {{"), ":8: prefs: not valid JSON"},
      {"preferences nested too deep", Replaced(valid, "prefs {", "prefs " + std::string(100000, '[') + "{"),
       ":8: prefs: nesting deeper than 128"},
      {"a truncated line", valid.substr(0, valid.find("12 up") + 8), ":10: cut short"},
      {"no end line", Replaced(valid, "end 40\n", ""), ":11: the file ends here, before its \"end\" line"},
      {"a frame out of order", Replaced(valid, "30 back", "11 back"), ":11: frame 11 comes after frame 12"},
      {"an unknown event kind", Replaced(valid, "30 back", "30 jump"), ":11: unknown event \"jump\""},
      {"a control character in a word", Replaced(valid, "30 back", "30 ba\x01\rck"),
       ":11: unknown event \"ba\\u0001\\rck\""},
      {"a game version too long to quote whole",
       Replaced(valid, "game " + SystemInfo::version(), "game 0." + std::string(5000, '1')),
       ":2: recorded by version 0." + std::string(38, '1') + "... of the game"},
      {"a word too long to quote whole", Replaced(valid, "step 0.016666668", "step " + std::string(5000, '9')),
       ":4: step: expected a number from 0.0001 to 1, got \"" + std::string(40, '9') + "...\"\n"},
      {"a frame count beyond the bound", Replaced(valid, "end 40", "end 100000001"),
       ":12: end: expected a whole number from 1 to 100000000"},
      {"events after the last frame", Replaced(valid, "end 40", "end 20"), ":12: end 20: the events go on to frame 30"},
      {"more after the end", valid + "31 back\n", ":13: more after the end line"},
      {"larger than a replay may hold", "", ": 67108865 bytes, more than a replay may hold"},
      {"no such file", "", ": cannot be read"},
  };
  ScratchDirectory scratch;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = scratch.path() + "/bad.replay";
    // The cases share one file name, so the previous file has to go or the "no such file" case
    // would find it.
    std::filesystem::remove(file);
    // The two cases without a text are told apart by their expected error: one needs an oversized
    // file, the other none at all.
    if (c.error.find("more than a replay may hold") != std::string::npos) {
      scratch.Write("bad.replay", valid);
      // The file still starts with a valid recording and is stretched to one byte over the limit,
      // 67108865, so its size is the only reason to refuse it.
      std::filesystem::resize_file(file, ReplayFile::kMaxBytes + 1);
    } else if (c.error.find("cannot be read") == std::string::npos) {
      scratch.Write("bad.replay", c.text);
    }
    // Runs the game's own binary, so the exit code and the error output are what a player would
    // get.
    GameProcess run = GameProcess::Run("--headless --replay " + file + " --data-dir " + scratch.path() + "/data",
                                       scratch.path() + "/errors.txt");
    EXPECT_EQ(run.exitCode, 2);
    // Only the start is compared, which lets a case leave out the tail of a long message.
    EXPECT_EQ(run.errors.rfind("tilerise: --replay " + file + c.error, 0), 0u) << run.errors;
    // The first newline must be the last character. Empty output would pass here, since both sides
    // become npos, but the check before this one already fails on it.
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "one line: " << run.errors;
  }
}

}  // namespace
