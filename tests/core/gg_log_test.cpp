/*
 * Checks the text that GGLog produces and when it gets through. Most lines are stamped with the
 * local time of a fixed clock and land in a capturing sink, whose last line the tests compare. The
 * shared switch Log::enabled silences ordinary lines and warnings but lets errors pass.
 */
#include "core/gg_log.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/scene/time.h"
#include "platform/system/log.h"
#include "platform/system/stderr_log_sink.h"
#include "platform/testing/capture_log_sink.h"
#include "platform/testing/fixed_clock.h"
#include "support/engine_globals_guard.h"

namespace {
class GGLogTest : public testing::Test {
 protected:
  void SetUp() override {
    globals.SetClock(clock);
    globals.CaptureLog(capture);
  }
  // The stamp shows the time of day alone, so the date here has no effect on the expected texts.
  void At(int hour, int minute, int second) { clock.SetLocalTime({2026, 3, 1, hour, minute, second}); }
  // Needs at least one captured line, as back() on an empty list is undefined.
  const std::string& last() const { return capture->lines.back().text; }

  FixedClock clock;
  std::shared_ptr<CaptureLogSink> capture = std::make_shared<CaptureLogSink>();
  EngineGlobalsGuard globals;
};
}  // namespace

TEST_F(GGLogTest, StampsTheTwelveHourTimeOfDay) {
  struct Case {
    int hour, minute, second;
    const char* stamp;
  };
  // Hours wrap at twelve with no morning or afternoon mark: 0 and 12 both show as 12, and 13
  // becomes 01.
  for (const Case& c : {Case{0, 30, 0, "[12:30:00] :nihao"}, Case{13, 5, 9, "[01:05:09] :nihao"},
                        Case{12, 0, 0, "[12:00:00] :nihao"}, Case{9, 59, 59, "[09:59:59] :nihao"}}) {
    At(c.hour, c.minute, c.second);
    GGLog::Log("nihao");
    EXPECT_EQ(last(), c.stamp);
  }
}

TEST_F(GGLogTest, EveryFormat) {
  At(14, 2, 3);
  GGLog::LogFormat("nihao {0}", 1);
  EXPECT_EQ(last(), "[02:02:03] :nihao 1");
  GGLog::LogY("DataCfg init");
  EXPECT_EQ(last(), "<color=yellow>[02:02:03] :DataCfg init</color>");
  GGLog::LogError("no find canvas!");
  EXPECT_EQ(capture->lines.back().level, LogLevel::Error);
  EXPECT_EQ(last(), "[02:02:03] :no find canvas!");
  GGLog::LogWarning("w");
  EXPECT_EQ(capture->lines.back().level, LogLevel::Warning);
  // A frame warning carries the frame number in place of the time, so the clock set above plays no
  // part in its text.
  Time::frameCount = 42;
  GGLog::LogFrameWarning("late");
  EXPECT_EQ(last(), "[Frame:42] :late");
}

TEST_F(GGLogTest, NothingIsWrittenWhileTheEngineLogIsOff) {
  Log::enabled = false;
  GGLog::Log("hidden");
  GGLog::LogFormat("hidden {0}", 2);
  // Switched back on before the check, because the flag is shared by the whole program.
  Log::enabled = true;
  EXPECT_TRUE(capture->lines.empty());
}

// Start-up switches the engine log off for good; a fault met later must still reach every sink,
// standard error among them.
TEST_F(GGLogTest, ErrorsAreWrittenEvenWhileTheEngineLogIsOff) {
  At(9, 0, 0);
  // The capturing sink is listed beside the standard error one, so that the same error can be
  // checked in both.
  Log::SetSinks({capture, std::make_shared<StderrLogSink>()});
  testing::internal::CaptureStderr();
  Log::enabled = false;
  GGLog::Log("hidden");
  GGLog::LogWarning("hidden too");
  GGLog::LogError("USER_DATA: the save failed");
  Log::enabled = true;
  // This sink puts the level in front and ends the line, while the captured text has neither.
  // Comparing the whole output also shows that the two hidden lines stayed out.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: [09:00:00] :USER_DATA: the save failed\n");
  ASSERT_EQ(capture->lines.size(), 1u);
  EXPECT_EQ(capture->lines[0].level, LogLevel::Error);
  EXPECT_EQ(last(), "[09:00:00] :USER_DATA: the save failed");
}
