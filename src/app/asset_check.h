#pragma once
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

// Loads every file the game ships under an asset root through the loader the game itself uses
// (tables, templates, scenes, settings, animations, the language table, pictures) and collects
// every fault, so that one run shows all that is broken rather than the first thing the game
// trips on. Needs no window: nothing is drawn.
class AssetCheck {
 public:
  explicit AssetCheck(std::filesystem::path root);

  // One line per fault, each naming the file and the place.
  std::vector<std::string> Run();

  // `tilerise --check-assets`: the faults, then a summary line, on `out`; 1 if any fault.
  static int Main(const std::filesystem::path& root, std::ostream& out);

 private:
  // Runs one load; the error lines it logs, what it throws, or `file` when it gives nothing
  // back without a word, become faults.
  void Probe(const std::string& file, const std::function<bool()>& load);
  void CheckTables();
  void CheckTemplates(const std::string& folder);
  void CheckSettings();
  void CheckAnimations();
  void CheckLanguage();
  void CheckPictures();
  // The files under `folder` of the root ("": all of it) ending in `extension`, sorted,
  // relative to the root.
  std::vector<std::filesystem::path> FilesUnder(const std::string& folder, const std::string& extension) const;

  std::filesystem::path root_;
  std::vector<std::string> faults_;
  std::size_t files_ = 0;
};
