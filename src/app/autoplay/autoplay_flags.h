#pragma once

namespace CLI {
class App;
}
struct AutoplayOptions;

// The automatic player's flags and the balance report's, on the game's command line.
class AutoplayFlags {
 public:
  static void AddTo(CLI::App& app, AutoplayOptions& options);
};
