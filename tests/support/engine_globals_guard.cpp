#include "support/engine_globals_guard.h"

#include "platform/base/random.h"
#include "platform/resources/resources.h"
#include "platform/system/clock.h"
#include "platform/system/log.h"
#include "platform/system/preference_store.h"
#include "platform/system/stderr_log_sink.h"

// With nothing set, current() is the system clock or the run-only store; setting that one back
// reads the same as setting none.
EngineGlobalsGuard::EngineGlobalsGuard()
    : clock_(Clock::current()),
      store_(PreferenceStore::current()),
      root_(Resources::instance().root()),
      logEnabled_(Log::enabled) {}

EngineGlobalsGuard::~EngineGlobalsGuard() {
  for (auto sink = addedSinks_.rbegin(); sink != addedSinks_.rend(); ++sink) Log::RemoveSink(*sink);
  // The log hands out no list of its sinks, so what was set aside comes back as the one sink it
  // starts with. Exact when that sink was the only one before.
  if (sinksSetAside_) Log::AddSink(std::make_shared<StderrLogSink>());
  Log::enabled = logEnabled_;
  // Putting the same root back would only throw away what was loaded from it.
  if (Resources::instance().root() != root_) Resources::instance().SetRoot(root_);
  PreferenceStore::SetCurrent(&store_);
  Clock::SetCurrent(&clock_);
  // The generator's place in its stream cannot be read, so the seed that was in use starts its
  // stream again: a later draw replays from that seed's start rather than from where it stood.
  if (seed_) Random::Seed(*seed_);
}

void EngineGlobalsGuard::SetClock(Clock& clock) { Clock::SetCurrent(&clock); }

void EngineGlobalsGuard::SetPreferenceStore(PreferenceStore& store) { PreferenceStore::SetCurrent(&store); }

void EngineGlobalsGuard::SetAssetRoot(const std::filesystem::path& root) { Resources::instance().SetRoot(root); }

void EngineGlobalsGuard::CaptureLog(std::shared_ptr<LogSink> sink) {
  Log::AddSink(sink);
  addedSinks_.push_back(std::move(sink));
  Log::enabled = true;
}

void EngineGlobalsGuard::CaptureLogOnly(std::shared_ptr<LogSink> sink) {
  Log::ClearSinks();
  sinksSetAside_ = true;
  CaptureLog(std::move(sink));
}

void EngineGlobalsGuard::SetLogEnabled(bool on) { Log::enabled = on; }

void EngineGlobalsGuard::Seed(std::uint64_t seed) {
  // Reading the seed of a generator nobody has seeded seeds it from the system, as its first
  // draw would have done.
  if (!seed_) seed_ = Random::seed();
  Random::Seed(seed);
}
