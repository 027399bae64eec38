/*
 * Checks the static functions of Global by what they return and by the log lines they leave. The
 * price tests share one path: a text is cut before its first digit, the rest is read as an amount
 * and rounded up, and a text that cannot be read gives 0 plus one error line. Log lines gather in
 * a sink owned by the fixture, so table tests clear it before a case whose lines they count. The
 * link tests also replace the URL opener with a recorder, and set the asset root before a page is
 * opened.
 */
#include "core/global.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/link_settings.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/system/system_info.h"
#include "platform/testing/capture_log_sink.h"
#include "platform/testing/fixed_clock.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/engine_globals_guard.h"
#include "support/test_asset_root.h"
#include "support/test_scene.h"

namespace {

class GlobalTest : public testing::Test {
 protected:
  GlobalTest() { globals.CaptureLogOnly(log); }

  // Returns copies in logging order, so a test can clear the sink afterwards and still use the
  // lines it took.
  std::vector<std::string> Lines(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& line : log->lines)
      if (line.level == level) out.push_back(line.text);
    return out;
  }

  // Declared before globals, so the sink exists when the constructor body hands it over, and
  // globals is destroyed first.
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  EngineGlobalsGuard globals;
};

TEST_F(GlobalTest, MoneyStrSaleScalesThePriceUpToAWholeAmount) {
  struct Case {
    const char* price;
    float sale;
    const char* result;
    bool read;
  };
  // Rounding goes towards positive infinity after the sale is applied: 4.99 * 2 = 9.98 gives 10,
  // while 4.99 * -1 gives -4, not -5. For 0.40 * -1 the rounded value is a negative zero, which
  // must print as "0" without a sign. A failed reading keeps the symbol, so "$4.99 USD" gives
  // "$0", but "4,99€" has nothing before its first digit and gives a bare "0".
  const Case cases[] = {
      {"$4.99", 2, "$10", true},     {"US$ 1,299.00", 0.5f, "US$ 650", true},
      {"¥120", 1, "¥120", true},     {"$0.50", 3, "$2", true},
      {"$4.99", -1, "$-4", true},    {"$0.40", -1, "$0", true},
      {"4,99€", 2, "0", false},  // the sign after the amount stops the reading
      {"$4.99 USD", 2, "$0", false}, {"free", 2, "0", false},
      {"", 2, "0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    log->lines.clear();
    EXPECT_EQ(Global::MoneyStrSale(c.price, c.sale), c.result);
    const std::vector<std::string> errors = Lines(LogLevel::Error);
    if (c.read) {
      EXPECT_TRUE(errors.empty());
      EXPECT_EQ(Lines(LogLevel::Info).back(), std::string("MoneyStrSale rs:") + c.result);
    } else {
      // ASSERT rather than EXPECT, because errors[0] is read next and would be out of range on an
      // empty list.
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0].rfind("MoneyStrSale Exception:", 0), 0u) << errors[0];
    }
  }
}

// The length counts characters, not bytes: "4,99€" is 5 characters but 7 bytes in UTF-8. The
// symbol is empty because the text starts with a digit. The Info list ends there, so a failed
// reading writes no "rs:" line.
TEST_F(GlobalTest, MoneyStrSaleLogsTheSplitPrice) {
  Global::MoneyStrSale("4,99€", 2);
  EXPECT_EQ(Lines(LogLevel::Info),
            (std::vector<std::string>{"MoneyStrSale str.Length:5", "MoneyStrSale symbol:,value:4,99€,sale:2"}));
  EXPECT_EQ(Lines(LogLevel::Error), (std::vector<std::string>{"MoneyStrSale Exception:\"4,99€\" is not an amount"}));
}

TEST_F(GlobalTest, MoneySplitCutsBeforeTheFirstDigit) {
  struct Case {
    const char* price;
    std::array<std::string, 2> parts;
  };
  // The first part keeps its trailing space, as in "US$ ", so that joining the parts gives back
  // the input. Without a digit the whole text goes into the second part, where reading it as an
  // amount then fails.
  const Case cases[] = {
      {"$4.99", {"$", "4.99"}}, {"US$ 4.99", {"US$ ", "4.99"}}, {"4,99€", {"", "4,99€"}}, {"free", {"", "free"}},
      {"", {"", ""}},           {"-$3", {"-$", "3"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Global::MoneySplit(c.price), c.parts) << c.price;
}

TEST_F(GlobalTest, MoneyNumberRoundsTheAmountUp) {
  struct Case {
    const char* price;
    float number;
    bool read;
  };
  // Commas are accepted as group separators, so "$1,299.99" reads as 1299.99 and rounds up to
  // 1300, but an empty group as in "$1,,2" is refused. A whole amount such as 10 stays as it is.
  const Case cases[] = {
      {"$4.01", 5, true},  {"4.01", 5, true}, {"$1,299.99", 1300, true}, {"$10", 10, true},
      {"4,99€", 0, false}, {"€", 0, false},   {"$1.2.3", 0, false},      {"$1,,2", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    log->lines.clear();
    EXPECT_EQ(Global::MoneyNumber(c.price), c.number);
    const std::vector<std::string> errors = Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), c.read ? 0u : 1u);
    if (!c.read) {
      EXPECT_EQ(errors[0].rfind("MoneyNumber Exception:", 0), 0u) << errors[0];
    }
  }
}

TEST_F(GlobalTest, GetStrNumReadsTheDigitsAndPointsOfAText) {
  struct Case {
    const char* text;
    float number;
  };
  // Characters other than digits and points are dropped and the rest is joined before it is read.
  // That loses the minus of "-3 lives" and turns "1e5" into 15. What is left must still be one
  // number: "1.2.3" and "." give 0, and so does the long run of nines, which lies beyond the
  // largest float of about 3.4e38.
  const Case cases[] = {
      {"12.5 kg", 12.5f}, {"1.2.3", 0},  {"abc", 0}, {".", 0},    {"", 0},
      {"-3 lives", 3},    {"x.5", 0.5f}, {"7.", 7},  {"1e5", 15}, {"99999999999999999999999999999999999999999", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Global::GetStrNum(c.text), c.number) << c.text;

  log->lines.clear();
  Global::GetStrNum("12.5 kg");
  EXPECT_EQ(Lines(LogLevel::Info), (std::vector<std::string>{"使用正则表达式提取数字", "12.5"}));
}

TEST_F(GlobalTest, GetFormatTimeWritesHoursMinutesAndSeconds) {
  struct Case {
    int seconds;
    const char* text;
  };
  // 3725 is 1 * 3600 + 2 * 60 + 5. Hours do not roll over into days, so 90000 seconds is 25 hours,
  // and the hour field grows past two digits at 100. Negative times show as zero.
  const Case cases[] = {
      {3725, "01:02:05"}, {45, "00:00:45"},    {90000, "25:00:00"}, {360000, "100:00:00"},
      {-1, "00:00:00"},   {-3725, "00:00:00"}, {0, "00:00:00"},     {9, "00:00:09"},
      {10, "00:00:10"},   {3600, "01:00:00"},  {3599, "00:59:59"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Global::GetFormatTime(c.seconds), c.text) << c.seconds;
    // The static cache must hold the text of the latest call, including the clamped negative ones.
    EXPECT_EQ(Global::frameFormatTimeCache, c.text);
  }
}

TEST_F(GlobalTest, GetTimeNowSecondReadsTheGameClockInWholeSeconds) {
  // The second argument is the local offset in seconds. Ignoring it would give 1772443800, one
  // hour too late. The steps of 999 and 1 milliseconds show that fractions are cut off, not
  // rounded.
  FixedClock clock({2026, 3, 2, 9, 30, 0}, 3600);  // 08:30 UTC
  globals.SetClock(clock);
  EXPECT_EQ(Global::GetTimeNowSecond(), 1772440200);
  clock.AdvanceMilliseconds(999);
  EXPECT_EQ(Global::GetTimeNowSecond(), 1772440200);
  clock.AdvanceMilliseconds(1);
  EXPECT_EQ(Global::GetTimeNowSecond(), 1772440201);
}

// Only graphics in the scene take the colour: those under a hidden object keep theirs.
TEST_F(GlobalTest, SetObjColorRecoloursTheGraphicsInTheScene) {
  Engine engine;
  TestScene scene(engine);
  SceneObject* root = scene.MakeRoot("Card");
  root->AddComponent<Image>();
  SceneObject* label = engine.CreateObject("Label", root);
  label->AddComponent<Text>();
  SceneObject* off = engine.CreateObject("Off", root);
  off->AddComponent<Image>()->SetEnabled(false);
  SceneObject* hidden = engine.CreateObject("Hidden", root);
  hidden->AddComponent<Image>();
  SceneObject* deep = engine.CreateObject("Deep", hidden);
  deep->AddComponent<Text>();
  hidden->SetActive(false);
  scene.Step();

  Global::SetObjColor(*root, Color32{255, 128, 0, 64});
  const Color tinted = Color::FromBytes(255, 128, 0, 64);
  // The disabled Image on "Off" is expected to take the colour too: only an inactive object
  // shields its graphics, not a disabled component.
  for (SceneObject* o : {root, label, off}) EXPECT_EQ(o->GetComponent<Graphic>()->color, tinted) << o->name;
  // "Deep" is never deactivated itself; its inactive parent is enough to leave it white.
  for (SceneObject* o : {hidden, deep}) EXPECT_EQ(o->GetComponent<Graphic>()->color, Color::white()) << o->name;
}

class LinksTest : public GlobalTest {
 protected:
  LinksTest() {
    SystemInfo::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  // The opener captures this and is held statically by SystemInfo, so it has to be removed before
  // the fixture and its opened list are gone.
  ~LinksTest() override { SystemInfo::SetUrlOpener(nullptr); }

  std::vector<std::string> opened;
};

TEST_F(LinksTest, ThePagesOpenTheAddressesOfTheSettings) {
  TestAssetRoot assets;
  assets.Write("Settings/links.json",
               R"({"privacyUrl": "https://a.example/privacy", "termsOfUseUrl": "https://a.example/terms"})");
  globals.SetAssetRoot(assets.path());
  Global::GoPrivacy();
  Global::GoTermsOfUse();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://a.example/privacy", "https://a.example/terms"}));
  EXPECT_TRUE(Lines(LogLevel::Error).empty());
}

TEST_F(LinksTest, TheShippedSettingsHoldWebAddresses) {
  globals.SetAssetRoot(TILERISE_SOURCE_ASSETS);
  // LoadShipped takes no path, so the asset root has to be set first.
  std::optional<LinkSettings> links = LinkSettings::LoadShipped();
  ASSERT_TRUE(links.has_value());
  // Stricter than the loader's own message, which also allows http.
  EXPECT_EQ(links->privacyUrl.rfind("https://", 0), 0u);
  EXPECT_EQ(links->termsOfUseUrl.rfind("https://", 0), 0u);
  Global::GoPrivacy();
  EXPECT_EQ(opened, std::vector<std::string>{links->privacyUrl});
}

// A broken file opens nothing and says, in one line, which file and which setting, without
// quoting an address.
TEST_F(LinksTest, ABrokenFileIsReportedAndOpensNothing) {
  struct Case {
    const char* what;
    std::optional<std::string> text;  // none: no file at all
    std::string error;                // after the file's path
  };
  // The file is judged as a whole: with "no terms" the privacy address is fine, yet GoPrivacy must
  // still open nothing.
  const Case cases[] = {
      {"missing", std::nullopt, ""},
      {"no terms", R"({"privacyUrl": "https://a.example/p"})", "links.json: termsOfUseUrl: missing"},
      {"not a web address", R"({"privacyUrl": "file:///a.example/p", "termsOfUseUrl": "https://a.example/t"})",
       "links.json: privacyUrl: expected an http or https address"},
      {"not a text", R"({"privacyUrl": 7, "termsOfUseUrl": "https://a.example/t"})",
       "links.json: privacyUrl: expected a non-empty text"},
      {"unknown setting",
       R"({"privacyUrl": "https://a.example/p", "termsOfUseUrl": "https://a.example/t", "helpUrl": "https://a.example/h"})",
       "links.json: helpUrl: not a known setting"},
      {"not JSON", R"({"privacyUrl": )", "links.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestAssetRoot assets;
    if (c.text) assets.Write("Settings/links.json", *c.text);
    // Each case expects its own error, so the settings have to be read again after the root
    // changes, not kept from an earlier case.
    globals.SetAssetRoot(assets.path());
    log->lines.clear();
    Global::GoPrivacy();
    // The opened list is not cleared between cases, so an address opened by one case also fails
    // the later ones.
    EXPECT_TRUE(opened.empty());
    const std::vector<std::string> errors = Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.text ? c.error : "Settings/links.json: missing"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find("a.example"), std::string::npos) << errors[0];
  }
}

}  // namespace
