// The game's program: reads the flags, connects the engine layer to the player's files and the
// shipped settings, loads the first scene and runs frames. Errors that stop the game are told
// on standard error (the engine log is switched off once the game starts) and, when a window
// is on screen, in a message box; the exit code is then not zero.
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>

#include "app/asset_check.h"
#include "app/autoplay/autoplay_options.h"
#include "app/autoplay/autoplay_session.h"
#include "app/autoplay/balance_report.h"
#include "app/command_line.h"
#include "app/game_services.h"
#include "app/prefs_screen.h"
#include "app/window_memory.h"
#include "platform/app/application.h"
#include "platform/app/imgui_screen.h"
#include "platform/app/replay_file.h"
#include "platform/resources/resources.h"
#include "platform/resources/scene_loader.h"
#include "platform/system/file_preference_store.h"

namespace {

int Fatal(Application& app, GameServices& services, const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  services.KeepError(line);
  app.ShowFatalError(line);
  return 3;
}

// The sample preference screen over the player's own preference file, run as the game would be.
int RunPrefsScreen(Application& app) {
  FilePreferenceStore store(FilePreferenceStore::DefaultPath());
  PrefsScreen prefs(store);
  ImGuiScreen screen(app, [&prefs](ImmediateForm& form) { prefs.Draw(form); });
  return app.Run();
}

// The recording named by --replay, read and checked, with its settings put in `options`;
// nothing (after one line naming the file and the place) when it cannot be replayed.
std::optional<ReplayFile> LoadReplay(AppOptions& options, bool& failed) {
  if (options.replayFile.empty()) return std::nullopt;
  std::string error;
  std::optional<ReplayFile> replay = ReplayFile::Read(options.replayFile, error);
  failed = !replay;
  if (failed) {
    std::fprintf(stderr, "tilerise: --replay %s\n", error.c_str());
    return replay;
  }
  replay->ApplyTo(options);
  failed = !GameServices::PrepareReplay(*replay, options);
  return replay;
}

// --check-assets: its folder, else --assets, else the shipped root; no window, no engine.
int CheckAssets(const std::string& folder, const AppOptions& options) {
  std::filesystem::path root = !folder.empty()                    ? std::filesystem::path(folder)
                               : !options.assetsDirectory.empty() ? std::filesystem::path(options.assetsDirectory)
                                                                  : Resources::DefaultRoot();
  return AssetCheck::Main(root, std::cout);
}

}  // namespace

int main(int argc, char** argv) {
  AppOptions options;
  std::optional<std::string> checkAssets;
  AutoplayOptions autoplay;
  if (std::optional<int> exitCode = ParseCommandLine(argc, argv, options, autoplay, &checkAssets)) return *exitCode;
  if (checkAssets) return CheckAssets(*checkAssets, options);
  bool badReplay = false;
  std::optional<ReplayFile> replay = LoadReplay(options, badReplay);
  if (badReplay || !GameServices::ApplyOptions(options)) return 2;
  WindowMemory::Recall(FilePreferenceStore::DefaultPath(), options, std::cerr);
  AutoplaySession::Prepare(options, autoplay);

  Application app(options, std::move(replay));
  if (!app.Open()) return 1;
  if (options.prefsScreen) return RunPrefsScreen(app);
  if (!autoplay.balanceResults.empty()) return BalanceReport::Run(app, autoplay);
  GameServices services(app);
  if (!options.recordFile.empty() && !app.Record(options.recordFile)) return 2;
  try {
    if (!SceneLoader::Load(app.engine(), "Scenes/Main"))
      return Fatal(app, services, "Tilerise: the first scene Scenes/Main could not be loaded");
    AutoplaySession::Start(app, autoplay);
    return app.Run();
  } catch (const std::exception& error) {
    // A broken table or template shipped with the game: nothing sensible can go on.
    return Fatal(app, services, error.what());
  }
}
