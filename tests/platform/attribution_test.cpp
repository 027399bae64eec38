#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sdk/attribution/attribution_settings.h"
#include "platform/sdk/attribution/event_log_attribution.h"
#include "platform/testing/capture_attribution.h"
#include "platform/testing/capture_log_sink.h"
#include "platform/testing/fixed_clock.h"
#include "support/engine_globals_guard.h"
#include "support/scratch_directory.h"

namespace {
using namespace std::chrono;
using Values = AttributionSdk::Values;

const std::string kSettingsPath = std::string(TILERISE_SOURCE_ASSETS) + "/Settings/attribution.json";

// 2024-02-29T23:59:58.250Z, a second and a quarter before a leap day ends.
const system_clock::time_point kLeapEvening =
    sys_days{year{2024} / February / 29} + hours{23} + minutes{59} + seconds{58} + milliseconds{250};

std::vector<nlohmann::json> ParsedLines(const std::string& text) {
  std::vector<nlohmann::json> out;
  std::istringstream in(text);
  // getline drops the newline, so a final '\n' adds no empty entry. A blank or broken line makes
  // parse throw, which fails the test.
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

std::vector<std::string> Names(const std::vector<nlohmann::json>& lines) {
  std::vector<std::string> out;
  // at() throws when "name" is absent, so a malformed event cannot pass as an empty name.
  for (const auto& l : lines) out.push_back(l.at("name").get<std::string>());
  return out;
}
}  // namespace

TEST(EventLogAttribution, WritesOneValidJsonLinePerEventAndTheValuesSurvive) {
  // The cases go from no values at all to quotes, backslashes, control characters and non-ASCII
  // keys. The "nul" text is built with its length, 3, because a plain C string would end at the
  // zero byte and hold just "a".
  const Values cases[] = {
      {},
      {{"level", "12"}, {"stars", "3"}},
      {{"quote", "she said \"nihao\""}, {"slash", "a\\b/c"}},
      {{"lines", "one\ntwo\r\nthree\tend"}, {"nul", std::string("a\0b", 3)}},
      {{"greek", "Καλημέρα"}, {"cjk", "你好，世界"}, {"emoji", "🧩⭐"}},
      {{"ключ", "значение"}},
  };
  ScratchDirectory dir;
  EventLogAttribution log(dir.path(), [] { return kLeapEvening; });
  log.Initialize();
  for (const Values& v : cases) log.TrackEvent("level_end", v);

  std::string text = dir.Read(EventLogAttribution::kFileName);
  // The last line must be terminated too, or the first event of the next run would be appended to
  // it.
  ASSERT_EQ(text.back(), '\n');
  std::vector<nlohmann::json> lines = ParsedLines(text);
  // Six events must give six lines: an unescaped newline from the "lines" case would split its
  // event in two. It is an assertion because the loop below indexes cases by line number.
  ASSERT_EQ(lines.size(), std::size(cases));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i].at("time"), "2024-02-29T23:59:58.250Z");
    EXPECT_EQ(lines[i].at("name"), "level_end");
    // Comparing after parsing leaves the writer free to choose how it escapes, as long as the text
    // comes back byte for byte.
    EXPECT_EQ(lines[i].at("values").get<Values>(), cases[i]);
  }
}

TEST(EventLogAttribution, TextThatIsNotUtf8StillMakesAValidLine) {
  ScratchDirectory dir;
  EventLogAttribution log(dir.path());
  log.Initialize();
  // The byte ff never occurs in UTF-8, and c3 opens a two-byte sequence that "(" cannot finish.
  // Each bad byte must become U+FFFD, written ef bf bd, while the "(" after it survives.
  log.TrackEvent("odd\xff", {{"bytes", "ok\xc3("}});
  std::vector<nlohmann::json> lines = ParsedLines(dir.Read(EventLogAttribution::kFileName));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].at("name"), "odd\xef\xbf\xbd");
  EXPECT_EQ(lines[0].at("values").at("bytes"), "ok\xef\xbf\xbd(");
}

TEST(EventLogAttribution, EachLineIsOnDiskAsSoonAsItIsTrackedAndRunsAppend) {
  ScratchDirectory dir;
  {
    // The inner scope destroys this log before the second one opens the same file.
    EventLogAttribution first(dir.path());
    first.Initialize();
    for (int i = 1; i <= 3; ++i) {
      first.TrackEvent("tap", {{"n", std::to_string(i)}});
      // Still open: a crash now must find the line there already.
      EXPECT_EQ(ParsedLines(dir.Read(EventLogAttribution::kFileName)).size(), std::size_t(i));
    }
  }
  // Opening the same directory again must add to the file; truncating it would lose the three taps
  // expected below.
  EventLogAttribution second(dir.path());
  second.Initialize();
  second.TrackEvent("next_run", {});
  EXPECT_EQ(Names(ParsedLines(dir.Read(EventLogAttribution::kFileName))),
            (std::vector<std::string>{"tap", "tap", "tap", "next_run"}));
}

TEST(EventLogAttribution, EventsBeforeInitializeAreKeptAndWrittenFirstWithTheirOwnTime) {
  ScratchDirectory dir;
  int tick = 0;
  // The clock moves on one second per reading, so one reading per event gives ticks 0, 1 and 2.
  // The third event lands on 23:59:58.250 plus 2 s, which is 00:00:00.250 on 1 March; a stray
  // extra reading would shift it.
  EventLogAttribution log(dir.path(), [&] { return kLeapEvening + seconds{tick++}; });
  log.TrackEvent("install", {});
  log.TrackEvent("first_open", {});
  EXPECT_EQ(log.heldCount(), 2u);
  // Held events live in memory, so there is nothing to read until Initialize.
  EXPECT_EQ(dir.Read(EventLogAttribution::kFileName), "");
  log.Initialize();
  log.TrackEvent("level_start", {{"level", "1"}});
  std::vector<nlohmann::json> lines = ParsedLines(dir.Read(EventLogAttribution::kFileName));
  EXPECT_EQ(Names(lines), (std::vector<std::string>{"install", "first_open", "level_start"}));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].at("time"), "2024-02-29T23:59:58.250Z");
  EXPECT_EQ(lines[2].at("time"), "2024-03-01T00:00:00.250Z");
  // Initialize hands the held events over for good, so they cannot be written twice.
  EXPECT_EQ(log.heldCount(), 0u);
}

TEST(EventLogAttribution, WithoutAClockOfItsOwnEventsAreStampedByTheGamesClock) {
  ScratchDirectory dir;
  FixedClock clock;
  clock.SetUnixMilliseconds(duration_cast<milliseconds>(kLeapEvening.time_since_epoch()).count());
  EngineGlobalsGuard globals;
  globals.SetClock(clock);
  EventLogAttribution log(dir.path());
  log.Initialize();
  log.TrackEvent("level_start", {});
  // 58.250 s plus 1.750 s is exactly midnight. A log that read the clock just once would stamp
  // both events alike.
  clock.AdvanceMilliseconds(1750);
  log.TrackEvent("level_end", {});
  std::vector<nlohmann::json> lines = ParsedLines(dir.Read(EventLogAttribution::kFileName));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].at("time"), "2024-02-29T23:59:58.250Z");
  EXPECT_EQ(lines[1].at("time"), "2024-03-01T00:00:00.000Z");
}

TEST(EventLogAttribution, TheDeveloperKeyIsNeverWrittenOrLogged) {
  std::optional<AttributionSettings> settings = AttributionSettings::Load(kSettingsPath);
  ASSERT_TRUE(settings);
  auto capture = std::make_shared<CaptureLogSink>();
  EngineGlobalsGuard globals;
  globals.CaptureLog(capture);
  ScratchDirectory dir;
  {
    EventLogAttribution log(dir.path());
    log.SetDeveloperKey(settings->developerKey);
    // One event is held and one is written directly, so the search below covers both routes to the
    // file. The scope then closes the log, so anything written or logged on destruction is
    // searched as well.
    log.TrackEvent("install", {{"source", "organic"}});
    log.Initialize();
    log.TrackEvent("level_end", {{"level", "3"}});
  }
  std::string text = dir.Read(EventLogAttribution::kFileName);
  // Without this count, an empty file would pass the search for the key.
  EXPECT_EQ(ParsedLines(text).size(), 2u);
  EXPECT_EQ(text.find(settings->developerKey), std::string::npos);
  for (const auto& line : capture->lines) EXPECT_EQ(line.text.find(settings->developerKey), std::string::npos);
}

TEST(EventLogAttribution, UnwritableDirectoryGivesOneErrorLine) {
  ScratchDirectory dir;
  // A plain file in the directory's place makes opening a file beneath it fail even for a user
  // whom permission bits would not stop.
  std::string notADirectory = dir.Write("taken", "a file where the data directory should be");
  auto capture = std::make_shared<CaptureLogSink>();
  EngineGlobalsGuard globals;
  globals.CaptureLog(capture);
  {
    EventLogAttribution log(notADirectory);
    log.Initialize();
    for (int i = 0; i < 3; ++i) log.TrackEvent("tap", {});
  }
  // Initialize and three events give one line between them: the failure is reported once, not per
  // event.
  ASSERT_EQ(capture->lines.size(), 1u);
  EXPECT_EQ(capture->lines[0].level, LogLevel::Error);
  EXPECT_NE(capture->lines[0].text.find(EventLogAttribution::kFileName), std::string::npos);
}

TEST(EventLogAttribution, FormatsTimesAsUtcWithMilliseconds) {
  struct Case {
    system_clock::time_point time;
    const char* text;
  };
  // The epoch shows that zero milliseconds are still padded to three digits. The last case shows
  // that 999 ms is kept and not rounded up into the next year.
  const Case cases[] = {
      {system_clock::time_point{}, "1970-01-01T00:00:00.000Z"},
      {kLeapEvening, "2024-02-29T23:59:58.250Z"},
      {sys_days{year{2031} / December / 31} + hours{23} + minutes{59} + seconds{59} + milliseconds{999},
       "2031-12-31T23:59:59.999Z"},
  };
  for (const Case& c : cases) EXPECT_EQ(EventLogAttribution::FormatUtc(c.time), c.text);
}

TEST(AttributionSettings, BadKeyGivesOneLineNamingFileAndFieldWithoutTheValue) {
  struct Case {
    const char* text;
    const char* message;
  };
  // "hidden-value" is planted wherever a case has room for a value, so a message that quotes the
  // input is caught. Keys are case-sensitive: "developerkey" is refused although the right key is
  // there too. 1e400 is beyond the range of a double, and column 39 is where that number starts.
  const Case cases[] = {
      {R"({})", "developerKey: missing"},
      {R"({"developerKey": ""})", "developerKey: expected a non-empty text"},
      {R"({"developerKey": ["hidden-value"]})", "developerKey: expected a non-empty text, got a list"},
      {R"({"developerKey": "k", "developerkey": "hidden-value"})", "developerkey: not a known setting"},
      {R"({"developerKey": "hidden-value",})", "not valid JSON"},
      {R"({"developerKey": "hidden-value", "n": 1e400})", "not valid JSON at line 1, column 39: number out of range"},
      {R"({"developerKey": "hidden-value)", "not valid JSON at line 1, column"},
  };
  ScratchDirectory dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string file = dir.Write("attribution.json", c.text);
    auto capture = std::make_shared<CaptureLogSink>();
    EngineGlobalsGuard globals;
    globals.CaptureLog(capture);
    EXPECT_FALSE(AttributionSettings::Load(file));
    ASSERT_EQ(capture->lines.size(), 1u);
    const std::string& line = capture->lines[0].text;
    // rfind from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(line.rfind(file + ": ", 0), 0u) << line;
    // A substring match lets a case give just the stable part of a message, as the unterminated
    // text does by stopping at "column".
    EXPECT_NE(line.find(c.message), std::string::npos) << line;
    EXPECT_EQ(line.find("hidden-value"), std::string::npos) << line;
  }
}

TEST(AttributionCapture, RecordsEventsAndWhetherTheyCameBeforeInitialize) {
  CaptureAttribution capture;
  capture.TrackEvent("install", {});
  capture.Initialize();
  capture.TrackEvent("level_end", {{"level", "2"}});
  capture.TrackEvent("level_end", {{"level", "3"}});
  ASSERT_EQ(capture.events.size(), 3u);
  EXPECT_TRUE(capture.events[0].beforeInitialize);
  // Named keeps the order of tracking, so ends[1] is the event with level 3.
  std::vector<CaptureAttribution::Event> ends = capture.Named("level_end");
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_FALSE(ends[0].beforeInitialize);
  EXPECT_EQ(ends[1].values, (Values{{"level", "3"}}));
}
