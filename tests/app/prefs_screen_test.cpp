/*
 * Drives PrefsScreen as a player would and checks both what it shows and what reaches the store. A
 * test opens the screen over stored values, then taps labels and types; each of these steps posts
 * input and runs a few frames so that the screen can take it in. Edits stay in the form until Save
 * is tapped, so the tests look at the store after that.
 */
#include "app/prefs_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/app/application.h"
#include "platform/app/imgui_screen.h"
#include "platform/system/memory_preference_store.h"
#include "platform/testing/capture_log_sink.h"
#include "support/engine_globals_guard.h"

namespace {

using Values = std::map<std::string, std::string, std::less<>>;

// Shows compares whole texts, so both lines must stand exactly as the screen prints them; the log
// is searched for the first line alone.
const std::string kBadHighscore =
    R"(Highscore: expected a whole number from 0 to 2147483647, got "abc"
The stored text is kept until you save a new value.)";

// A store whose file cannot be written.
class UnwritableStore : public MemoryPreferenceStore {
 public:
  // SetString still works as in the base class, so a new value stays in memory and only the saving
  // fails.
  bool Save() override { return false; }
};

// The screen in a hidden window drawn in software, over a store of the test's own, tapped and
// typed into through the window's event queue.
class PrefsScreenTest : public testing::Test {
 protected:
  // The order matters. The log is captured before the PrefsScreen exists, so that its complaints
  // about stored values are caught, and prefs is filled before the screen is made, because the
  // screen's callback draws through it. The two frames give the test something drawn to look at
  // and tap.
  void Open(PreferenceStore& shown) {
    globals.CaptureLogOnly(log);
    AppOptions options;
    options.headless = true;
    options.fixedDeltaTime = 1.f / 60;
    app = std::make_unique<Application>(options);
    ASSERT_TRUE(app->Open());
    prefs.emplace(shown);
    screen = std::make_unique<ImGuiScreen>(*app, [this](ImmediateForm& form) { prefs->Draw(form); });
    Frames(2);
  }
  // Fills the store without calling Save, so saveCount counts only the saves made from the screen.
  void Open(const Values& stored) {
    for (const auto& [key, text] : stored) store.SetString(key, text);
    Open(store);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) app->Step(1.f / 60);
  }
  void Tap(const std::string& label) {
    ASSERT_TRUE(screen->PostTap(label)) << label << " is not on the screen";
    Frames(3);
  }
  void Type(const std::string& text) {
    screen->PostText(text);
    Frames(2);
  }
  bool Shows(const std::string& text) const {
    const auto& shown = screen->shownTexts();
    return std::find(shown.begin(), shown.end(), text) != shown.end();
  }

  // Declared before prefs, which is opened over it, so it is destroyed after prefs.
  MemoryPreferenceStore store;
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  EngineGlobalsGuard globals;
  std::unique_ptr<Application> app;
  std::optional<PrefsScreen> prefs;
  std::unique_ptr<ImGuiScreen> screen;  // last, so that it goes before the window
};

TEST_F(PrefsScreenTest, SavingWritesTheFourKeysThroughTheStore) {
  Open(Values{});
  Tap("Progress");
  Tap("IsSoundMuted");
  Tap("Highscore");
  Type("1200");
  Tap("PlayerName");
  Type("Zoë");
  Tap("Save");

  EXPECT_EQ(store.values(),
            (Values{{"Progress", "50"}, {"IsSoundMuted", "true"}, {"Highscore", "1200"}, {"PlayerName", "Zoë"}}));
  EXPECT_EQ(store.saveCount(), 1);
  EXPECT_TRUE(Shows("Saved."));
}

TEST_F(PrefsScreenTest, AStoredTextOfTheWrongKindIsNamedAndKeptUntilThePlayerReplacesIt) {
  Open(Values{{"Progress", "40"}, {"IsSoundMuted", "true"}, {"Highscore", "abc"}, {"PlayerName", "Ann"}});
  EXPECT_TRUE(Shows(kBadHighscore));
  EXPECT_TRUE(log->Contains(R"(Highscore: expected a whole number from 0 to 2147483647, got "abc")"));

  // Nothing has been entered in place of the bad value, so this save leaves "abc" as it was, yet
  // it counts as the first of the two saves expected below.
  Tap("Save");
  EXPECT_EQ(store.values(),
            (Values{{"Progress", "40"}, {"IsSoundMuted", "true"}, {"Highscore", "abc"}, {"PlayerName", "Ann"}}));
  EXPECT_TRUE(Shows(kBadHighscore));

  Tap("Highscore");
  Type("5");
  Tap("Save");
  EXPECT_EQ(store.GetString("Highscore"), "5");
  EXPECT_EQ(store.saveCount(), 2);
  EXPECT_FALSE(Shows(kBadHighscore));
}

TEST_F(PrefsScreenTest, RevertGoesBackToWhatIsStored) {
  Open(Values{{"IsSoundMuted", "false"}, {"PlayerName", "Ann"}});
  Tap("IsSoundMuted");
  Tap("PlayerName");
  Type("ie");
  Tap("Revert");
  EXPECT_TRUE(Shows("Back to the stored values."));
  // Saving after the revert proves that the edits have left the form and not just the display: one
  // left behind would reach the store here.
  Tap("Save");
  EXPECT_EQ(store.GetString("IsSoundMuted"), "false");
  EXPECT_EQ(store.GetString("PlayerName"), "Ann");
}

TEST_F(PrefsScreenTest, ANameIsCutToItsMostCharactersAsItIsTyped) {
  Open(Values{});
  Tap("PlayerName");
  Type("abcdefghijklmnopqrstuvwxyz");
  Tap("Save");
  // Of the 26 letters typed the first 20, a to t, are kept.
  EXPECT_EQ(store.GetString("PlayerName"), "abcdefghijklmnopqrst");
}

TEST_F(PrefsScreenTest, AStoreThatCannotSaveIsTold) {
  UnwritableStore unwritable;
  Open(unwritable);
  Tap("IsSoundMuted");
  Tap("Save");
  EXPECT_TRUE(Shows("Could not save: the log says why."));
  EXPECT_EQ(unwritable.GetString("IsSoundMuted"), "true");
}

}  // namespace
