#pragma once
#include <filesystem>

// Where the game's resources are when no --assets folder is named: an "assets" folder beside
// the program (a game unpacked by hand), then the installed tree's share/tilerise/assets as seen
// from its bin/ (wherever the prefix was put), then the source tree this build came from (a
// program run from the build folder).
class AssetRoot {
 public:
  // The first of those that is a folder, for a program in `programDirectory`; the source tree's
  // when neither of the others is.
  static std::filesystem::path DefaultFor(const std::filesystem::path& programDirectory);
  // The same for this process, whose folder SDL reports; the source tree's when it cannot.
  static std::filesystem::path Default();
};
