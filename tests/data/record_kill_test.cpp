// A phone ends the game without warning, at any moment, and a save may be under way: killing a
// process that saves the record over and over must leave the file whole every time, holding
// either the save before or the one being written, and the next start must read it and save on.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/user_data.h"
#include "platform/system/file_preference_store.h"
#include "platform/testing/capture_log_sink.h"
#include "support/engine_globals_guard.h"
#include "support/scratch_directory.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// One run of the saving child, from its start to its kill.
struct KilledRun {
  std::optional<int> started;  // the gold it read at start, when it got that far
  std::optional<int> lastSaved;
  bool killed = false;  // ended by the kill, not by anything of its own
};

// The last "start N" and "saved N" lines of the child's output.
void ReadLines(const std::string& output, KilledRun& run) {
  std::size_t begin = 0;
  for (std::size_t end; (end = output.find('\n', begin)) != std::string::npos; begin = end + 1) {
    const std::string line = output.substr(begin, end - begin);
    int value = 0;
    if (std::sscanf(line.c_str(), "start %d", &value) == 1) run.started = value;
    if (std::sscanf(line.c_str(), "saved %d", &value) == 1) run.lastSaved = value;
  }
}

// Starts the child on `prefs`, lets it run for `delay` after it read the record and finished
// `saves` saves (or kills it at once, when `delay` is negative), then kills it and collects what
// it told.
KilledRun RunAndKill(const std::string& prefs, const std::string& errorFile, std::chrono::microseconds delay,
                     int saves = 0) {
  int out[2];
  EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  char* argv[] = {const_cast<char*>(TILERISE_RECORD_SAVER), const_cast<char*>(prefs.c_str()), nullptr};
  pid_t child = -1;
  const int spawned = posix_spawn(&child, TILERISE_RECORD_SAVER, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  KilledRun run;
  if (spawned != 0) {
    ADD_FAILURE() << "could not start " << TILERISE_RECORD_SAVER;
    ::close(out[0]);
    return run;
  }

  std::string output;
  auto readSome = [&](std::chrono::microseconds timeout) {
    pollfd wait{out[0], POLLIN, 0};
    const timespec limit{time_t(timeout.count() / 1000000), long(timeout.count() % 1000000) * 1000};
    if (::ppoll(&wait, 1, &limit, nullptr) <= 0) return false;
    char buffer[4096];
    const ssize_t got = ::read(out[0], buffer, sizeof buffer);
    if (got <= 0) return false;
    output.append(buffer, std::size_t(got));
    return true;
  };
  auto lines = [&] { return std::count(output.begin(), output.end(), '\n'); };
  if (delay.count() >= 0) {
    // The first line comes once the record is read; a child that never gets there fails below.
    while (lines() < 1 + saves && readSome(std::chrono::seconds(5))) {
    }
    // Drained meanwhile, so that a full pipe never holds the child up.
    const auto until = std::chrono::steady_clock::now() + delay;
    for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now())
      readSome(std::chrono::duration_cast<std::chrono::microseconds>(until - now));
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  while (readSome(std::chrono::microseconds(0))) {
  }
  ::close(out[0]);
  run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  ReadLines(output, run);
  return run;
}

// The stored record's fields, which the child keeps in step with its gold from a new player's
// record on (the first one saved, when the game counts the first day).
void ExpectWholeRecord(const nlohmann::json& record, int gold) {
  const int step = gold - UserData::GOLD_DEFAULT + 1;
  EXPECT_EQ(record.value("itemClear", -1), step);
  EXPECT_EQ(record.value("itemTimeSlow", -1), step);
  EXPECT_EQ(record.value("levelNow", -1), step);
}

TEST(RecordKill, EveryKillDuringSavesLeavesTheOldRecordOrTheNew) {
  constexpr int kKills = 200;
  ScratchDirectory scratch;
  const std::string prefs = scratch.path() + "/prefs.json";
  const std::string childErrors = scratch.path() + "/child-stderr.txt";
  std::mt19937 random(13);
  // Mostly within the first few saves after start, now and then before the record is even read.
  std::uniform_int_distribution<int> delayUs(-300, 3000);

  std::optional<int> stored;  // the gold on disk after the last kill; none before the first save
  int midSave = 0;            // kills that left a temporary file behind
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE(testing::Message() << "kill " << kill);
    const int delay = delayUs(random);
    const KilledRun run = RunAndKill(prefs, childErrors, std::chrono::microseconds(delay < 0 ? -1 : delay));
    ASSERT_TRUE(run.killed);
    if (run.started) {
      ASSERT_EQ(*run.started, stored.value_or(UserData::GOLD_DEFAULT));
    }

    // The file must read as the game reads it at start: one JSON object with a whole record.
    const auto log = std::make_shared<CaptureLogSink>();
    EngineGlobalsGuard globals;
    globals.CaptureLogOnly(log);
    FilePreferenceStore store(prefs);
    ASSERT_TRUE(log->lines.empty()) << log->lines.front().text;
    const std::string text = store.GetString(UserData::KEY);
    if (text.empty()) {
      ASSERT_FALSE(stored) << "a record once saved is gone";
      ASSERT_FALSE(run.lastSaved);
      continue;
    }
    const nlohmann::json record = nlohmann::json::parse(text);
    const int gold = record.value("gold", -1);
    // The last save it told of, or the one it was writing when it was killed.
    const int before = run.lastSaved.value_or(stored.value_or(UserData::GOLD_DEFAULT));
    ASSERT_TRUE(gold == before || gold == before + 1) << "told " << before << ", stored " << gold;
    ExpectWholeRecord(record, gold);
    stored = gold;
    midSave += fs::exists(fs::symlink_status(prefs + ".tmp"));
  }
  std::printf("%d kills, %d of them during a save; the record reached gold %d\n", kKills, midSave, stored.value_or(0));

  EXPECT_EQ(scratch.Read("child-stderr.txt"), "");
  ASSERT_TRUE(stored);
  EXPECT_GT(*stored, UserData::GOLD_DEFAULT);
  for (const auto& entry : fs::directory_iterator(scratch.path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "prefs.json" || name == "prefs.json.tmp" || name == "child-stderr.txt") << name;
  }
  // A temporary file left by the last kill must not stand in the way of the next save.
  const KilledRun after = RunAndKill(prefs, childErrors, std::chrono::microseconds(0), 1);
  ASSERT_TRUE(after.lastSaved);
  EXPECT_EQ(scratch.Read("child-stderr.txt"), "");
}

}  // namespace
