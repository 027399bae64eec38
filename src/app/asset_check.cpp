/*
 * Runs the game's loaders over an asset root and turns what they log, throw or fail to return into
 * a list of fault lines. Run borrows the shared resource loader and log, calls the checks one
 * after another, then puts back the previous root, sinks and enabled flag. The checks pass their
 * loads to Probe, which counts the file and gathers its errors. Main prints the result and derives
 * the exit status from it.
 */
#include "app/asset_check.h"

#include <algorithm>
#include <exception>
#include <ostream>
#include <utility>

#include "core/link_settings.h"
#include "data/cf_const.h"
#include "data/cfbt_level_difficulty.h"
#include "data/cfbt_tile_const.h"
#include "data/config_table.h"
#include "data/data_cfg.h"
#include "lang/lang.h"
#include "platform/physics/physics_settings.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_raster.h"
#include "platform/resources/resources.h"
#include "platform/sdk/ads/ad_settings.h"
#include "platform/sdk/attribution/attribution_settings.h"
#include "platform/system/log.h"
#include "platform/system/log_sink.h"

namespace fs = std::filesystem;

namespace {

// Keeps the error lines the loaders log while one file is checked.
class ErrorLines : public LogSink {
 public:
  // Stores a copy, as the view may not outlive the call.
  void Write(LogLevel level, std::string_view line) override {
    if (level == LogLevel::Error) lines.emplace_back(line);
  }
  std::vector<std::string> lines;
};

// "Prefabs/UI/EndPanel" for <root>/Prefabs/UI/EndPanel.json: the name the loaders take.
std::string ResourceName(const fs::path& relative) {
  return (relative.parent_path() / relative.stem()).generic_string();
}

}  // namespace

AssetCheck::AssetCheck(fs::path root) : root_(std::move(root)) {}

std::vector<std::string> AssetCheck::Run() {
  // Starting from nothing lets the same object be run again without carrying over old faults.
  faults_.clear();
  files_ = 0;
  // Without this, a mistyped folder would give a line for every file the game expects.
  if (std::error_code error; !fs::is_directory(root_, error)) {
    faults_.push_back(root_.generic_string() + ": not a folder of assets");
    return faults_;
  }
  // The game's loaders read through the shared loader and log: both are the check's for the run.
  fs::path previousRoot = Resources::instance().root();
  Resources::instance().SetRoot(root_);
  // Saved because Probe replaces the sinks for each load and leaves none behind.
  std::vector<std::shared_ptr<LogSink>> previousSinks = Log::currentSinks();
  bool previousEnabled = Log::enabled;
  Log::enabled = true;
  CheckTables();
  CheckTemplates("Prefabs");
  CheckTemplates("Scenes");
  CheckSettings();
  CheckAnimations();
  CheckLanguage();
  CheckPictures();
  Log::SetSinks(std::move(previousSinks));
  Log::enabled = previousEnabled;
  Resources::instance().SetRoot(previousRoot);
  return faults_;
}

int AssetCheck::Main(const fs::path& root, std::ostream& out) {
  AssetCheck check(root);
  std::vector<std::string> faults = check.Run();
  for (const std::string& line : faults) out << line << "\n";
  out << "check-assets: " << check.files_ << " files under " << root.generic_string() << ", " << faults.size()
      << (faults.size() == 1 ? " fault\n" : " faults\n");
  return faults.empty() ? 0 : 1;
}

void AssetCheck::Probe(const std::string& file, const std::function<bool()>& load) {
  ++files_;
  auto sink = std::make_shared<ErrorLines>();
  Log::SetSinks({sink});
  bool loaded = false;
  try {
    loaded = load();
  } catch (const std::exception& error) {
    // A thrown message joins the logged lines, so loaders that throw and loaders that log are
    // reported alike.
    sink->lines.emplace_back(error.what());
  }
  Log::SetSinks({});
  // Added only when the loader said nothing itself; a failure that logged its reason is not
  // reported twice.
  if (sink->lines.empty() && !loaded) sink->lines.push_back(file + ": could not be loaded");
  // A line already known from an earlier probe is dropped, which matters when one broken file is
  // read by several loads; the order of discovery is kept.
  for (std::string& line : sink->lines)
    if (std::find(faults_.begin(), faults_.end(), line) == faults_.end()) faults_.push_back(std::move(line));
}

void AssetCheck::CheckTables() {
  // Each table on its own, so a bad one does not hide the next; then the game's own start-up
  // checks across them (every reachable difficulty has its record).
  bool tablesRead = true;
  auto table = [&](const std::string& path, auto read) {
    Probe(path, [&] {
      read(path);
      return true;
    });
    // Looks at the whole fault list, which works because Run checks the tables first; faults from
    // an earlier check would count as table faults here.
    tablesRead = tablesRead && faults_.empty();
  };
  table("Json/cfbt_levelDifficulty", [](const std::string& p) { ConfigTable::Load<cfbt_levelDifficulty>(p); });
  table("Json/cf_const", [](const std::string& p) { ConfigTable::LoadFirst<cf_const>(p); });
  table("Json/cfbt_tile_const", [](const std::string& p) { ConfigTable::LoadFirst<cfbt_tile_const>(p); });
  if (!tablesRead) return;
  // Probe will add one, so the count stays at three: 3 - 1 + 1.
  --files_;  // the same three files again
  Probe("Json", [] {
    DataCfg tables;
    tables.init();
    return true;
  });
}

void AssetCheck::CheckTemplates(const std::string& folder) {
  for (const fs::path& file : FilesUnder(folder, ".json")) {
    std::string name = ResourceName(file);
    Probe(file.generic_string(), [&] { return Resources::instance().LoadTemplate(name) != nullptr; });
  }
}

void AssetCheck::CheckSettings() {
  std::string ads = (root_ / "Settings/ads.json").string();
  Probe(ads, [&] { return AdSettings::Load(ads).has_value(); });
  std::string attribution = (root_ / "Settings/attribution.json").string();
  Probe(attribution, [&] { return AttributionSettings::Load(attribution).has_value(); });
  fs::path physics = root_ / "Settings/physics.json";
  // The loader reports a bad file through `error` rather than by its result, so the text is logged
  // for Probe's sink to catch. Returning true avoids a second, vaguer line.
  Probe(physics.string(), [&] {
    std::string error;
    PhysicsSettings::Load(physics, &error);
    if (!error.empty()) Log::Error(error);
    return true;
  });
  Probe("Settings/links.json", [] { return LinkSettings::LoadShipped().has_value(); });
}

void AssetCheck::CheckAnimations() {
  for (const fs::path& file : FilesUnder("Anim", ".json")) {
    std::string name = ResourceName(file);
    Probe(file.generic_string(), [&] { return Resources::instance().LoadSkeleton(name) != nullptr; });
  }
}

void AssetCheck::CheckLanguage() {
  // The first Reset makes the lookup read the table under the root being checked; the second drops
  // that table, so that later lookups do not go on using it.
  Probe(Lang::PATH + ".json", [] {
    Lang::Reset();
    Lang::Get(0);
    Lang::Reset();
    return true;
  });
}

void AssetCheck::CheckPictures() {
  // Every folder: the animations' parts are pictures too.
  std::vector<fs::path> files = FilesUnder("", ".svg");
  std::vector<fs::path> png = FilesUnder("", ".png");
  files.insert(files.end(), png.begin(), png.end());
  for (const fs::path& file : files) {
    Probe(file.generic_string(), [&] {
      // Opened by its full path but named relative to the root, as the other resources are.
      std::shared_ptr<Sprite> sprite = Sprite::Load(root_ / file, ResourceName(file));
      if (!sprite) {
        Log::Error(file.generic_string() + ": not a picture the sprite loader reads (an SVG with <svg> or a PNG)");
        return false;
      }
      // Read as the renderer reads it, so that a picture that would draw as nothing is found here.
      const std::string problem = SpriteRaster::Problem(*sprite);
      if (!problem.empty()) Log::Error(file.generic_string() + ": cannot be decoded: " + problem);
      // A false result adds no further line, since the problem has just been logged.
      return problem.empty();
    });
  }
}

std::vector<fs::path> AssetCheck::FilesUnder(const std::string& folder, const std::string& extension) const {
  std::vector<fs::path> files;
  std::error_code error;
  // A missing folder gives an empty list and is not itself a fault.
  if (!fs::is_directory(root_ / folder, error)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root_ / folder, error)) {
    if (entry.is_regular_file() && entry.path().extension() == extension)
      files.push_back(fs::relative(entry.path(), root_));
  }
  // Directory iteration has no set order; sorting makes the faults come out in the same order on
  // each run.
  std::sort(files.begin(), files.end());
  return files;
}
