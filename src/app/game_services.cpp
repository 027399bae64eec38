/*
 * Connects the game to process-wide hooks and takes them down again. The static steps run before
 * an object exists: PrepareReplay, for a replay, settles the data directory and leaves it in the
 * options, then ApplyOptions sets roots, language and seed from them. The constructor points the
 * log, the preferences, the audio loader, the event tracker and the window's callbacks at what the
 * object owns or can reach, so the destructor has to clear them before its members go.
 */
#include "app/game_services.h"

#include <cstdio>
#include <string>

#include "app/window_memory.h"
#include "core/event_tracker.h"
#include "platform/app/application.h"
#include "platform/app/replay_file.h"
#include "platform/audio/audio_clip.h"
#include "platform/base/random.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/physics_world.h"
#include "platform/render/font_cache.h"
#include "platform/render/raster_store.h"
#include "platform/resources/resources.h"
#include "platform/scene/engine.h"
#include "platform/sdk/ads/ad_sdk_service.h"
#include "platform/sdk/ads/ad_settings.h"
#include "platform/sdk/ads/canvas_ad_presenter.h"
#include "platform/sdk/ads/local_ad_network.h"
#include "platform/sdk/attribution/event_log_attribution.h"
#include "platform/system/data_directory.h"
#include "platform/system/error_file_log_sink.h"
#include "platform/system/file_preference_store.h"
#include "platform/system/log.h"
#include "platform/system/preference_store.h"
#include "platform/system/system_info.h"
#include "platform/ui/input_service.h"

bool GameServices::ApplyOptions(const AppOptions& options) {
  // The root is set before the check, which reads it back, so the default root is tested too.
  Resources::instance().SetRoot(options.assetsDirectory.empty() ? Resources::DefaultRoot()
                                                                : std::filesystem::path(options.assetsDirectory));
  if (!std::filesystem::is_directory(Resources::instance().root())) {
    std::fprintf(stderr, "tilerise: --assets %s: no such directory\n", options.assetsDirectory.c_str());
    return false;
  }
  // A root given brings its own fonts too; an empty one means the shipped fonts.
  FontCache::resourceRoot = options.assetsDirectory.empty() ? std::filesystem::path() : Resources::instance().root();
  if (!options.dataDirectory.empty()) DataDirectory::SetOverride(options.dataDirectory);
  // --no-cache is tested first, so it wins even when --cache-dir is given.
  RasterStore::SetDirectory(options.noCache                  ? std::string()
                            : options.cacheDirectory.empty() ? DataDirectory::CacheDefault()
                                                             : options.cacheDirectory);
  if (!options.language.empty() && !SystemInfo::SetLanguageOverride(options.language)) {
    std::fprintf(stderr, "tilerise: --lang %s: not a language the game knows\n", options.language.c_str());
    return false;
  }
  // Has to come before a GameServices is made, as InstallAds draws the ad network's seed from
  // Random.
  if (options.seed) Random::Seed(*options.seed);
  return true;
}

bool GameServices::PrepareReplay(const ReplayFile& replay, AppOptions& options) {
  if (options.dataDirectory.empty()) {
    options.dataDirectory = DataDirectory::MakeScratch();
    if (options.dataDirectory.empty()) return false;
    std::printf("tilerise: replaying in %s\n", options.dataDirectory.c_str());
  } else {
    // The replay starts from the recorded record and appends to the event log: a player's own
    // files there would be overwritten or mixed in.
    for (const char* name : {"prefs.json", EventLogAttribution::kFileName}) {
      // Only these two names count, and a folder that does not exist yet passes.
      if (!std::filesystem::exists(std::filesystem::path(options.dataDirectory) / name)) continue;
      std::fprintf(stderr, "tilerise: --data-dir %s: holds %s already; a replay needs an empty or new directory\n",
                   options.dataDirectory.c_str(), name);
      return false;
    }
  }
  // Set before DefaultPath is asked for, so that the recorded values land in the replay's folder.
  DataDirectory::SetOverride(options.dataDirectory);
  if (replay.preferences.empty()) return true;
  FilePreferenceStore store(FilePreferenceStore::DefaultPath());
  // This store is local: the values reach the game through the saved file, which the constructor
  // opens again at the same DefaultPath.
  for (const auto& [key, value] : replay.preferences) store.SetString(key, value);
  return store.Save();
}

GameServices::GameServices(Application& app) : app_(app) {
  // The error log goes up first so that faults logged during the steps below can reach it.
  errorLog_ = std::make_shared<ErrorFileLogSink>(std::filesystem::path(DataDirectory::path()) / "errors.log");
  Log::AddSink(errorLog_);
  preferences_ = std::make_unique<FilePreferenceStore>(FilePreferenceStore::DefaultPath());
  PreferenceStore::SetCurrent(preferences_.get());
  AudioClip::resolver = [](const std::string& path) { return Resources::instance().LoadAudioClip(path); };
  app_.onPointer = [this](const PointerEvent& event) { app_.engine().service<InputService>().Queue(event); };
  // Kept in memory while the player drags the window's edge, and written once at the end.
  app_.onResized = [this](int width, int height) {
    WindowMemory::Keep(*preferences_, width, height);
    windowResized_ = true;
  };
  InstallAds();
  // The tiles' materials and the board's gravity; a broken file has been reported and plays on
  // the defaults.
  app_.engine().service<PhysicsWorld>().Configure(PhysicsSettings::LoadShipped());
  // The tracker component gives the layer its key when the first scene starts.
  attribution_ = std::make_unique<EventLogAttribution>(DataDirectory::path());
  EventTracker::sdk = attribution_.get();
}

// The callbacks that capture this are dropped first, then a kept window size is saved. The log
// sink goes last, so a fault logged during that save can still be recorded. Members are destroyed
// only after this body, so each hook is cleared while what it points at still exists.
GameServices::~GameServices() {
  EventTracker::sdk = nullptr;
  app_.onPointer = nullptr;
  app_.onResized = nullptr;
  if (windowResized_) preferences_->Save();
  AudioClip::resolver = nullptr;
  PreferenceStore::SetCurrent(nullptr);
  Log::RemoveSink(errorLog_);
}

// Writes to the sink directly; going through Log would offer the line to other sinks as well.
void GameServices::KeepError(const std::string& line) { errorLog_->Write(LogLevel::Error, line); }

void GameServices::InstallAds() {
  std::optional<std::filesystem::path> file = Resources::instance().Resolve("Settings/ads", {".json"});
  std::optional<AdSettings> settings = file ? AdSettings::Load(file->string()) : std::nullopt;
  // Without its settings the game still plays; every advertisement then reports "not ready".
  if (!settings) return;
  // Drawn only once the settings have loaded, so without them the shared generator is asked for
  // one number fewer and the same --seed can lead to different later draws. The upper bound,
  // 1073741824, fits a 32-bit int.
  std::uint64_t seed = Random::Range(0, 1 << 30);
  app_.engine().service<AdSdkService>().Install(
      std::make_unique<LocalAdNetwork>(*settings, std::make_unique<CanvasAdPresenter>(app_.engine()), seed), *settings);
}
