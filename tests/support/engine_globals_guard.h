#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/random.h"
#include "platform/system/system_language.h"

class Clock;
class LogSink;
class PreferenceStore;

// Sets the engine layer's globals for one test and puts them back when it goes: the current clock
// and preference store, the asset root, the log's sinks and its switch, the random seed and the
// raster store's folder.
// Whatever it was given must outlive it, so declare it after the clock, store and sinks it uses.
// What a test changes through it is undone even when an assertion ends the test early.
class EngineGlobalsGuard {
 public:
  EngineGlobalsGuard();
  ~EngineGlobalsGuard();
  EngineGlobalsGuard(const EngineGlobalsGuard&) = delete;
  EngineGlobalsGuard& operator=(const EngineGlobalsGuard&) = delete;

  void SetClock(Clock& clock);
  void SetPreferenceStore(PreferenceStore& store);
  // Drops the loader's cached resources, as every change of root does.
  void SetAssetRoot(const std::filesystem::path& root);
  // Adds `sink` and switches the log on, so that the test sees every line.
  void CaptureLog(std::shared_ptr<LogSink> sink);
  // As CaptureLog, with the other sinks set aside, so that nothing reaches standard error.
  void CaptureLogOnly(std::shared_ptr<LogSink> sink);
  void SetLogEnabled(bool on);
  void Seed(std::uint64_t seed);
  // The player's language as --lang sets it ("Russian"); the system's is never read in a test.
  void SetLanguage(const char* name);

 private:
  Clock& clock_;
  PreferenceStore& store_;
  std::filesystem::path root_;
  std::vector<std::shared_ptr<LogSink>> sinks_;
  bool logEnabled_;
  Random::State random_;
  std::optional<SystemLanguage> language_;
  std::string rasterDirectory_;
  std::filesystem::path fontRoot_;
};
