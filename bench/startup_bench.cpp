// How soon the game shows its first frame: the game's program started headless as a new process
// for each run, timed from just before it is started to the moment its "first frame shown" line
// (--stats, written as the frame is presented) arrives on the pipe, and to its exit. The first
// scene is the start panel, drawn in software at 450 x 800. Target (release build): 90 ms to the
// first frame. exit_ms tells how long the whole run took, the closing down included.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Seconds = std::chrono::duration<double>;

struct Start {
  double firstFrame = -1, exit = -1;  // seconds from the start of the process
};

// Runs the game once with a first-run player in `dataDirectory`; nothing when it could not start.
Start RunOnce(const std::string& dataDirectory) {
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string binary = TILERISE_BINARY, data = dataDirectory;
  char headless[] = "--headless", frames[] = "--frames", one[] = "1", stats[] = "--stats", dir[] = "--data-dir";
  char* argv[] = {binary.data(), headless, frames, one, stats, dir, data.data(), nullptr};
  const auto begin = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, binary.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  Start start;
  std::string said;
  char buffer[512];
  for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;) {
    said.append(buffer, static_cast<std::size_t>(n));
    if (start.firstFrame < 0 && said.find("first frame shown") != std::string::npos)
      start.firstFrame = Seconds(std::chrono::steady_clock::now() - begin).count();
  }
  close(out[0]);
  int status = 0;
  if (spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0)
    start.exit = Seconds(std::chrono::steady_clock::now() - begin).count();
  return start;
}

void BM_ExecToFirstFrame(benchmark::State& state) {
  char folder[] = "/tmp/tilerise-startup-XXXXXX";
  if (!mkdtemp(folder)) return state.SkipWithError("cannot make a scratch folder");
  RunOnce(folder);  // the binary and the assets in the page cache, the player's files made
  double exits = 0;
  for (auto _ : state) {
    Start start = RunOnce(folder);
    if (start.firstFrame < 0 || start.exit < 0) return state.SkipWithError("the game did not show a frame and exit");
    state.SetIterationTime(start.firstFrame);
    exits += start.exit;
  }
  state.counters["exit_ms"] = exits * 1000 / static_cast<double>(state.iterations());
  std::string remove = std::string("rm -rf ") + folder;
  if (std::system(remove.c_str()) != 0) state.SkipWithError("cannot remove the scratch folder");
}
BENCHMARK(BM_ExecToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
