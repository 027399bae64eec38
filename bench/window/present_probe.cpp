// Loaded with LD_PRELOAD into a program that draws with SDL's renderer, it times that program's
// frames from outside: the moment of each SDL_RenderPresent, and over a window of wall time the
// CPU of the process's own threads apart from Mesa's rasteriser threads (which draw for any SDL
// program alike), the whole process's CPU and its peak memory. The figures go to the file named
// by PRESENT_PROBE_OUT as one line of key=value pairs when the window closes.
//
//   PRESENT_PROBE_T0_NS     CLOCK_MONOTONIC time of the exec, in ns (the launcher's)
//   PRESENT_PROBE_FROM_S    seconds after the first present when the window opens (default 1)
//   PRESENT_PROBE_FOR_S     its length in seconds (default 5)
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <dirent.h>
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

namespace {

std::int64_t Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

double EnvSeconds(const char* name, double fallback) {
  const char* v = std::getenv(name);
  return v ? std::atof(v) : fallback;
}

struct Cpu {
  std::int64_t own = 0;  // ns on a CPU, all threads but the rasteriser's
  std::int64_t all = 0;  // ns on a CPU, every thread
};

bool IsRasteriserThread(const char* comm) { return std::strncmp(comm, "llvmpipe", 8) == 0; }

// Per-thread time from schedstat, which counts nanoseconds rather than clock ticks.
Cpu ReadCpu() {
  Cpu cpu;
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return cpu;
  while (dirent* d = readdir(tasks)) {
    if (d->d_name[0] == '.') continue;
    char path[320], comm[64] = "";
    std::snprintf(path, sizeof path, "/proc/self/task/%s/comm", d->d_name);
    if (FILE* f = std::fopen(path, "r")) {
      if (!std::fgets(comm, sizeof comm, f)) comm[0] = 0;
      std::fclose(f);
    }
    std::snprintf(path, sizeof path, "/proc/self/task/%s/schedstat", d->d_name);
    long long ns = 0;
    if (FILE* f = std::fopen(path, "r")) {
      if (std::fscanf(f, "%lld", &ns) != 1) ns = 0;
      std::fclose(f);
    }
    cpu.all += ns;
    if (!IsRasteriserThread(comm)) cpu.own += ns;
  }
  closedir(tasks);
  return cpu;
}

long PeakKilobytes() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  long kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
  std::fclose(f);
  return kb;
}

std::atomic<std::int64_t> firstPresent{0};
std::atomic<long> presents{0};

void Report() {
  const double from = EnvSeconds("PRESENT_PROBE_FROM_S", 1), length = EnvSeconds("PRESENT_PROBE_FOR_S", 5);
  while (firstPresent.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const std::int64_t start = firstPresent.load() + std::int64_t(from * 1e9);
  while (Now() < start) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const Cpu a = ReadCpu();
  const long framesA = presents.load();
  const std::int64_t wallA = Now();
  while (Now() < wallA + std::int64_t(length * 1e9)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const Cpu b = ReadCpu();
  const long frames = presents.load() - framesA;
  const double wall = double(Now() - wallA) / 1e9;
  const char* t0 = std::getenv("PRESENT_PROBE_T0_NS");
  const double firstMs = t0 ? double(firstPresent.load() - std::atoll(t0)) / 1e6 : -1;
  const char* out = std::getenv("PRESENT_PROBE_OUT");
  FILE* f = out ? std::fopen(out, "w") : nullptr;
  if (!f) return;
  std::fprintf(f,
               "first_frame_ms=%.1f presents=%ld fps=%.1f own_ms_per_present=%.3f own_cpu_pct=%.1f "
               "process_cpu_pct=%.1f peak_mb=%.1f\n",
               firstMs, frames, double(frames) / wall, frames ? double(b.own - a.own) / 1e6 / double(frames) : 0.0,
               double(b.own - a.own) / 1e7 / wall, double(b.all - a.all) / 1e7 / wall, double(PeakKilobytes()) / 1024);
  std::fclose(f);
}

struct Start {
  Start() {
    if (std::getenv("PRESENT_PROBE_OUT")) std::thread(Report).detach();
  }
} start;

}  // namespace

extern "C" void SDL_RenderPresent(void* renderer) {
  using Present = void (*)(void*);
  static Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  real(renderer);
  std::int64_t none = 0;
  firstPresent.compare_exchange_strong(none, Now());
  presents.fetch_add(1);
}
