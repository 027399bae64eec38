/*
 * Runs the preference stores against real files in a fresh temporary directory, then usually reads
 * the result through a second store on the same path, as the next run of the game would. The
 * fixture also captures the log, so a test can check which errors were raised along with what is
 * on disk. Saving is followed through its stages: the text goes to a temporary file, which then
 * replaces the old one, and the tests interrupt, block or postpone that. The data directory lookup
 * and the process-wide current store are checked here too.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/system/data_directory.h"
#include "platform/system/file_preference_store.h"
#include "platform/system/memory_preference_store.h"
#include "platform/testing/capture_log_sink.h"
#include "support/engine_globals_guard.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as empty text.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The stream is a temporary, so it is flushed and closed by the end
// of the statement and the text can be read back at once.
void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class PreferenceFiles : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tilerise-prefs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory = pattern;
    file = directory / "prefs.json";
    globals.CaptureLog(log);
  }
  void TearDown() override {
    // The hook is static: left set, it would run in the saves of later tests.
    FilePreferenceStore::beforeReplaceHook = nullptr;
    fs::remove_all(directory);
  }
  // Counts since the log was last cleared; lines of other levels are ignored.
  int ErrorCount() const {
    int count = 0;
    for (const auto& line : log->lines) count += line.level == LogLevel::Error;
    return count;
  }

  fs::path directory, file;
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  // Declared last, so it is destroyed first, while the log and the paths still exist.
  EngineGlobalsGuard globals;
};

}  // namespace

TEST_F(PreferenceFiles, BothStoresKeepTextUnderKeys) {
  // Factories rather than stores, so that each store is created just before its checks and both
  // kinds face the same expectations.
  const std::function<std::unique_ptr<PreferenceStore>()> makers[] = {
      [] { return std::make_unique<MemoryPreferenceStore>(); },
      [this] { return std::make_unique<FilePreferenceStore>(file.string()); },
  };
  for (const auto& make : makers) {
    std::unique_ptr<PreferenceStore> store = make();
    EXPECT_EQ(store->GetString("USER_DATA", "none"), "none");
    store->SetString("USER_DATA", "{\"gold\":100}");
    store->SetString("empty", "");
    store->SetString("gone", "x");
    store->DeleteKey("gone");
    EXPECT_TRUE(store->HasKey("empty"));
    // An empty text is a stored value; the default is for keys that are absent.
    EXPECT_EQ(store->GetString("empty", "default"), "");
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->GetString("USER_DATA"), "{\"gold\":100}");
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("USER_DATA"));
    EXPECT_TRUE(store->Save());
  }
}

TEST_F(PreferenceFiles, SavedValuesComeBackInTheNextRun) {
  {
    // This store is gone before the next one opens, so the values below must have come from the
    // file.
    FilePreferenceStore store(file.string());
    store.SetString("USER_DATA", R"({"gold":100,"musicOn":true})");
    store.SetString("FIRST_LOGIN_TIME", "2024-02-14 08:00:00");
    store.SetString("PlayerName", "Zoë 李 \"quoted\"\n");
    store.SetString("dropped", "soon");
    store.DeleteKey("dropped");
    ASSERT_TRUE(store.Save());
  }
  FilePreferenceStore again(file.string());
  EXPECT_EQ(again.GetString("USER_DATA"), R"({"gold":100,"musicOn":true})");
  EXPECT_EQ(again.GetString("FIRST_LOGIN_TIME"), "2024-02-14 08:00:00");
  EXPECT_EQ(again.GetString("PlayerName"), "Zoë 李 \"quoted\"\n");
  EXPECT_FALSE(again.HasKey("dropped"));
  // The file is a plain JSON object of texts, with nothing left beside it.
  EXPECT_TRUE(nlohmann::json::parse(ReadFile(file)).is_object());
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(PreferenceFiles, ACrashWhileSavingLeavesTheOldFile) {
  {
    FilePreferenceStore store(file.string());
    store.SetString("gold", "100");
    ASSERT_TRUE(store.Save());
  }
  // The crash needs a process of its own: _exit stops the child in the middle of Save, without
  // destructors, while the parent survives to look at the files.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FilePreferenceStore store(file.string());
    store.SetString("gold", "999");
    store.SetString("level", "7");
    // The hook runs once the temporary file is written but before it replaces the real one. Status
    // 42 tells the parent that the child died exactly there.
    FilePreferenceStore::beforeReplaceHook = [] { _exit(42); };
    store.Save();
    _exit(1);  // the save went through without reaching the point of the crash
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 42);
  EXPECT_TRUE(fs::exists(file.string() + ".tmp"));  // the new text was written, not put in place

  FilePreferenceStore reopened(file.string());
  EXPECT_EQ(reopened.GetString("gold"), "100");
  EXPECT_FALSE(reopened.HasKey("level"));
  reopened.SetString("gold", "120");
  ASSERT_TRUE(reopened.Save());  // the leftover temporary file does not get in the way
  EXPECT_EQ(FilePreferenceStore(file.string()).GetString("gold"), "120");
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(PreferenceFiles, ABadFileIsKeptAsideAndReported) {
  struct Case {
    std::string text;
    std::string problem;
  };
  // Well-formed JSON 100,000 arrays deep, so it is refused for its depth and not its syntax. The
  // 100-deep value in the last case stays under the limit of 128 and gets as far as the type
  // check.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // Columns count from 1. The first text has 15 characters, so the missing key is reported at
  // column 16, just past its end; a number out of range is reported where it begins, column 7 in
  // `{"n": 1e400}`. The last case shows that a long value is cut to 40 characters in the message.
  const Case cases[] = {
      {"{\"gold\": \"100\",", "not valid JSON at line 1, column 16: syntax error while parsing object key"},
      {"", "not valid JSON at line 1, column 1: syntax error while parsing value"},
      {"{\"n\": 1e400}", "not valid JSON at line 1, column 7: number out of range"},
      {"{\"n\":\n  -2e308}", "not valid JSON at line 2, column 3: number out of range"},
      {deep, "nesting deeper than 128"},
      {"{\"gold\": " + deep + "}", "nesting deeper than 128"},
      {"[\"gold\", \"100\"]", "expected an object of text values, got array"},
      {"{\"gold\": \"100\", \"musicOn\": true}", "\"musicOn\": expected a text value, got true"},
      {"null", "expected an object of text values, got null"},
      {"{\"gold\": " + std::string(100, '[') + std::string(100, ']') + "}",
       "\"gold\": expected a text value, got " + std::string(40, '[') + "...;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    log->lines.clear();
    // The name a bad file is moved to depends on what is already there: without this, the .bad-2
    // of one case would upset the next.
    for (const auto& entry : fs::directory_iterator(directory)) fs::remove_all(entry.path());
    WriteFile(file, c.text);
    // Takes the first number, so the new bad file has to become .bad-2 and this one must stay
    // untouched.
    WriteFile(file.string() + ".bad-1", "an earlier bad file");

    FilePreferenceStore store(file.string());
    // Loading is all or nothing: in the case with "musicOn", "gold" is a proper text, yet it is
    // not kept either.
    EXPECT_FALSE(store.HasKey("gold"));
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_EQ(log->lines[0].level, LogLevel::Error);
    EXPECT_NE(log->lines[0].text.find(file.string() + ": " + c.problem), std::string::npos) << log->lines[0].text;
    EXPECT_NE(log->lines[0].text.find("prefs.json.bad-2"), std::string::npos) << log->lines[0].text;
    EXPECT_EQ(store.setAsidePath(), file.string() + ".bad-2");
    EXPECT_EQ(ReadFile(file.string() + ".bad-2"), c.text);
    EXPECT_EQ(ReadFile(file.string() + ".bad-1"), "an earlier bad file");

    store.SetString("gold", "100");
    // With the bad file moved away, the usual path is free and saving works again.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(FilePreferenceStore(file.string()).GetString("gold"), "100");
  }
}

TEST_F(PreferenceFiles, ALinkAtTheTemporaryNameIsReplacedNotWrittenThrough) {
  const fs::path outside = directory / "outside.txt";
  WriteFile(outside, "not the game's");
  fs::create_directory(directory / "data");
  const fs::path inside = directory / "data" / "prefs.json";
  // Opening this name for writing in the ordinary way would follow the link and overwrite
  // outside.txt.
  fs::create_symlink(outside, inside.string() + ".tmp");

  FilePreferenceStore store(inside.string());
  store.SetString("gold", "100");
  ASSERT_TRUE(store.Save());

  EXPECT_EQ(ReadFile(outside), "not the game's");
  // symlink_status looks at the name itself instead of following it, so even a dangling link would
  // be noticed.
  EXPECT_FALSE(fs::exists(fs::symlink_status(inside.string() + ".tmp")));
  EXPECT_EQ(FilePreferenceStore(inside.string()).GetString("gold"), "100");
  // Preferences are readable and writable by their owner alone, mode 0600.
  EXPECT_EQ(fs::status(inside).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(PreferenceFiles, AFileThatCannotBeReadIsNeverSavedOver) {
  fs::create_directory(file);  // something that is not a file stands where the preferences go
  FilePreferenceStore store(file.string());
  store.SetString("gold", "1");
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(fs::is_directory(file));
  // Covers opening the store and the refused save together.
  EXPECT_EQ(ErrorCount(), 2);
}

TEST_F(PreferenceFiles, DataDirectoryFollowsTheEnvironmentAndTheOverride) {
  struct Case {
    const char* xdgDataHome;
    const char* home;
    const char* expected;
  };
  // An absolute XDG path wins, even without a home. When it is unset, empty or relative,
  // .local/share under the home is used; with neither, the result is empty.
  const Case cases[] = {
      {"/data/me", "/home/me", "/data/me/tilerise"},
      {nullptr, "/home/me", "/home/me/.local/share/tilerise"},
      {"", "/home/me", "/home/me/.local/share/tilerise"},
      {"relative/dir", "/home/me", "/home/me/.local/share/tilerise"},  // XDG paths must be absolute
      {"/data/me", nullptr, "/data/me/tilerise"},
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.xdgDataHome ? c.xdgDataHome : "unset") << " " << (c.home ? c.home : "unset"));
    EXPECT_EQ(DataDirectory::DefaultFor(c.xdgDataHome, c.home), c.expected);
  }

  const fs::path chosen = directory / "deep" / "data";
  // Neither "deep" nor "data" exists yet; both must be there once path() has been asked for.
  DataDirectory::SetOverride(chosen.string());
  EXPECT_EQ(DataDirectory::path(), chosen.string());
  EXPECT_TRUE(fs::is_directory(chosen));
  EXPECT_EQ(FilePreferenceStore::DefaultPath(), (chosen / "prefs.json").string());
  // The override is static state, so clearing it also keeps later tests away from a directory that
  // TearDown deletes.
  DataDirectory::SetOverride("");
  EXPECT_EQ(DataDirectory::path(), DataDirectory::Default());
}

TEST(PreferenceStore, CurrentIsTheInjectedStore) {
  MemoryPreferenceStore store;
  PreferenceStore::SetCurrent(&store);
  PreferenceStore::current().SetString("Highscore", "12");
  EXPECT_EQ(store.GetString("Highscore"), "12");
  // The current store is a pointer to a local here, so it must be reset before `store` goes out of
  // scope.
  PreferenceStore::SetCurrent(nullptr);
  EXPECT_NE(&PreferenceStore::current(), &store);
  EXPECT_FALSE(PreferenceStore::current().HasKey("Highscore"));
}

// Start-up switches the engine log off; a save that fails must still be told, with its reason,
// and the next save tries again with everything that was not written.
TEST_F(PreferenceFiles, AFailedSaveIsToldEvenWithTheLogOffAndTriedAgainAtTheNext) {
  struct Case {
    const char* what;
    // `block` makes the data directory unusable and `unblock` repairs it; a null `reason` skips
    // the case.
    std::function<void(const fs::path&)> block, unblock;
    const char* reason;
  };
  const fs::path data = directory / "data";
  const Case cases[] = {
      {"a file stands where the data directory goes", [](const fs::path& d) { WriteFile(d, "x"); },
       [](const fs::path& d) {
         // The plain file must go first, since create_directory does not replace it.
         fs::remove(d);
         fs::create_directory(d);
       },
       "Not a directory"},
      // The super-user writes into a read-only directory all the same: that case needs a player.
      {"a read-only directory",
       [](const fs::path& d) {
         fs::create_directory(d);
         // Without the write bit the directory can still be entered and listed, but no file can be
         // created in it.
         fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
       },
       [](const fs::path& d) { fs::permissions(d, fs::perms::owner_all); },
       geteuid() == 0 ? nullptr : "Permission denied"},
  };
  for (const Case& c : cases) {
    if (!c.reason) continue;
    SCOPED_TRACE(c.what);
    fs::remove_all(data);
    log->lines.clear();
    c.block(data);
    // Opening on a blocked path raises no error: the single one counted below is the failed
    // save's.
    FilePreferenceStore store((data / "prefs.json").string());
    store.SetString("USER_DATA", R"({"gold":150})");
    globals.SetLogEnabled(false);
    EXPECT_FALSE(store.Save());
    ASSERT_EQ(ErrorCount(), 1);
    EXPECT_NE(log->lines.back().text.find((data / "prefs.json").string() + ": not saved: "), std::string::npos);
    EXPECT_NE(log->lines.back().text.find(c.reason), std::string::npos) << log->lines.back().text;

    c.unblock(data);
    // Setting the same text again must not make the store think it has nothing to write.
    store.SetString("USER_DATA", R"({"gold":150})");  // unchanged since the failed save
    EXPECT_TRUE(store.Save());
    globals.SetLogEnabled(true);
    EXPECT_EQ(FilePreferenceStore((data / "prefs.json").string()).GetString("USER_DATA"), R"({"gold":150})");
    EXPECT_EQ(ErrorCount(), 1);
    fs::permissions(data, fs::perms::owner_all);
  }
}

TEST_F(PreferenceFiles, AHeldSaveIsWrittenWhenTheHoldIsLetGo) {
  FilePreferenceStore store(file.string());
  store.HoldSaving(true);
  store.SetString("USER_DATA", R"({"gold":100})");
  // A held save reports success although nothing reaches the disk yet.
  EXPECT_TRUE(store.Save());
  store.SetString("USER_DATA", R"({"gold":120})");
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(fs::exists(file));
  // Two saves were asked for during the hold; letting go writes the values as they now stand, 120
  // and not 100.
  store.HoldSaving(false);
  EXPECT_EQ(FilePreferenceStore(file.string()).GetString("USER_DATA"), R"({"gold":120})");

  // Let go with nothing asked of it, a hold writes nothing.
  store.HoldSaving(true);
  // No Save follows, and the earlier requests were used up by the first release, so 130 stays in
  // memory and the file keeps 120.
  store.SetString("USER_DATA", R"({"gold":130})");
  store.HoldSaving(false);
  EXPECT_EQ(FilePreferenceStore(file.string()).GetString("USER_DATA"), R"({"gold":120})");
  EXPECT_EQ(ErrorCount(), 0);
}
