#pragma once
#include <memory>
#include <string>

#include "platform/app/app_options.h"

class Application;
class ErrorFileLogSink;
class EventLogAttribution;
class FilePreferenceStore;
class InputService;
class ReplayFile;

// What the running game is connected to: the player's preference file, the error log file, the sound output's
// clip loader, the ad and attribution layers with their settings, and the window's pointer
// events. Made once the window is open; undone when it goes, before the window closes.
class GameServices {
 public:
  // The flags that act before anything opens: roots, data directory, language, seed. False
  // (after an error line on standard error) for a flag value that cannot be used.
  static bool ApplyOptions(const AppOptions& options);
  // Gets the data directory ready for a replay, before ApplyOptions: the one given, which must
  // hold no player's files, else a new scratch folder (told on standard output), with the
  // recorded preferences in it. False after an error line on standard error.
  static bool PrepareReplay(const ReplayFile& replay, AppOptions& options);

  explicit GameServices(Application& app);
  // Puts a line in errors.log only: for a fault already told on standard error.
  void KeepError(const std::string& line);
  ~GameServices();
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

 private:
  void InstallAds();

  Application& app_;
  std::unique_ptr<FilePreferenceStore> preferences_;
  std::unique_ptr<EventLogAttribution> attribution_;
  std::shared_ptr<ErrorFileLogSink> errorLog_;  // errors.log in the data directory
  bool windowResized_ = false;                  // a new window size waits to be written
};
