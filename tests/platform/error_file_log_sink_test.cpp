/*
 * Checks a log sink that keeps errors in a file of limited size. One test sends messages through
 * the global log, the other writes to the sink directly, and both read the file back while the
 * sink is still alive, so lines must reach the disk without waiting for its destruction.
 */
#include "platform/system/error_file_log_sink.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/system/log.h"
#include "support/engine_globals_guard.h"
#include "support/test_asset_root.h"

namespace {
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

TEST(ErrorFileLogSink, KeepsOnlyErrorsEvenWhileTheEngineLogIsOff) {
  EngineGlobalsGuard globals;
  TestAssetRoot dir;
  auto sink = std::make_shared<ErrorFileLogSink>(dir.path() / "data" / "errors.log");
  Log::SetSinks({sink});
  // Switching the log off does not stop errors from reaching this sink, while the info and the
  // warning leave no trace.
  globals.SetLogEnabled(false);
  Log::Info("user jsonStr:{}");
  Log::Warning("late frame");
  Log::Error("prefs.json: cannot be saved: Permission denied");
  globals.SetLogEnabled(true);
  Log::Error("Settings/attribution.json: cannot be read");
  EXPECT_EQ(Read(sink->file()),
            "prefs.json: cannot be saved: Permission denied\nSettings/attribution.json: cannot be read\n");
}

TEST(ErrorFileLogSink, KeepsTheLastLinesWholeWithinItsSize) {
  TestAssetRoot dir;
  ErrorFileLogSink sink(dir.path() / "errors.log", 1000);
  // The lines are 27 to 29 bytes with their newline, 5690 in all, so the limit of 1000 is passed
  // several times.
  for (int n = 0; n < 200; ++n) sink.Write(LogLevel::Error, "line " + std::to_string(n) + std::string(20, '.'));
  const std::string text = Read(sink.file());
  EXPECT_LE(text.size(), 1000u);
  EXPECT_GE(text.size(), 500u);
  // Stops here on a shorter text, where the subtraction below would wrap round and substr would
  // throw.
  ASSERT_GE(text.size(), 29u);
  EXPECT_EQ(text.substr(text.size() - 29), "line 199" + std::string(20, '.') + "\n");
  EXPECT_EQ(text.rfind("line ", 0), 0u) << text.substr(0, 40);  // starts at a whole line
  // The dot limits the match to number 0, the oldest line.
  EXPECT_EQ(text.find("line 0."), std::string::npos);
}
