/*
 * Keeps changes to the engine's process-wide settings within the life of one guard object. The
 * constructor saves the current values, the setters change the globals directly without recording
 * anything, and the destructor writes the saved values back. A guard must therefore exist before
 * the first change.
 */
#include "support/engine_globals_guard.h"

#include <stdexcept>
#include <string>

#include "platform/render/font_cache.h"
#include "platform/render/raster_store.h"
#include "platform/resources/resources.h"
#include "platform/system/clock.h"
#include "platform/system/log.h"
#include "platform/system/preference_store.h"
#include "platform/system/system_info.h"

// With nothing set, current() is the system clock or the run-only store; setting that one back
// reads the same as setting none.
EngineGlobalsGuard::EngineGlobalsGuard()
    : clock_(Clock::current()),
      store_(PreferenceStore::current()),
      root_(Resources::instance().root()),
      sinks_(Log::currentSinks()),
      logEnabled_(Log::enabled),
      random_(Random::state()),
      language_(SystemInfo::languageOverride()),
      rasterDirectory_(RasterStore::directory()),
      fontRoot_(FontCache::resourceRoot) {}

// Replacing the whole set of sinks also drops those the capture methods added.
EngineGlobalsGuard::~EngineGlobalsGuard() {
  Log::SetSinks(sinks_);
  Log::enabled = logEnabled_;
  // Putting the same root back would only throw away what was loaded from it.
  if (Resources::instance().root() != root_) Resources::instance().SetRoot(root_);
  PreferenceStore::SetCurrent(&store_);
  Clock::SetCurrent(&clock_);
  Random::Restore(random_);
  SystemInfo::SetLanguageOverride(language_ ? LanguageName(*language_) : "");
  RasterStore::SetDirectory(rasterDirectory_);
  FontCache::resourceRoot = fontRoot_;
}

// Only the address is handed on, so the clock must live until the guard has put the old one back.
void EngineGlobalsGuard::SetClock(Clock& clock) { Clock::SetCurrent(&clock); }

void EngineGlobalsGuard::SetPreferenceStore(PreferenceStore& store) { PreferenceStore::SetCurrent(&store); }

void EngineGlobalsGuard::SetAssetRoot(const std::filesystem::path& root) { Resources::instance().SetRoot(root); }

// Logging may have been off, in which case the new sink would receive nothing.
void EngineGlobalsGuard::CaptureLog(std::shared_ptr<LogSink> sink) {
  Log::AddSink(std::move(sink));
  Log::enabled = true;
}

void EngineGlobalsGuard::CaptureLogOnly(std::shared_ptr<LogSink> sink) {
  // Cleared first, or the new sink would go too.
  Log::ClearSinks();
  CaptureLog(std::move(sink));
}

void EngineGlobalsGuard::SetLogEnabled(bool on) { Log::enabled = on; }

void EngineGlobalsGuard::Seed(std::uint64_t seed) { Random::Seed(seed); }

void EngineGlobalsGuard::SetLanguage(const char* name) {
  // An unknown name throws, so a test cannot run on in another language unnoticed.
  if (!SystemInfo::SetLanguageOverride(name)) throw std::invalid_argument(std::string("no language ") + name);
}
