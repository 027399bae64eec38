// The input as each of the three tuning tables in turn, the other two as shipped: the constants
// read alone as the asset check reads them, the difficulty table as start-up loads all three
// (every difficulty a player can reach must have its record). Each is taken or refused with one
// ConfigError.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/cf_const.h"
#include "data/cfbt_tile_const.h"
#include "data/config_error.h"
#include "data/config_table.h"
#include "data/data_cfg.h"
#include "error_line_check.h"
#include "scratch_assets.h"

namespace {

struct Table {
  std::string path;  // the resource path; the file adds ".json"
  void (*load)(const std::string& path);
  std::vector<std::uint8_t> shipped = {};
};

std::vector<Table> Tables() {
  std::vector<Table> tables = {
      {"Json/cfbt_levelDifficulty", [](const std::string&) { DataCfg().init(); }},
      {"Json/cf_const", [](const std::string& path) { ConfigTable::LoadFirst<cf_const>(path); }},
      {"Json/cfbt_tile_const", [](const std::string& path) { ConfigTable::LoadFirst<cfbt_tile_const>(path); }},
  };
  for (Table& table : tables) {
    std::ifstream in(ScratchAssets::instance().root() / (table.path + ".json"), std::ios::binary);
    table.shipped.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return tables;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<Table> tables = Tables();
  const ScratchAssets& scratch = ScratchAssets::instance();
  for (const Table& table : tables) {
    scratch.Write(table.path + ".json", data, size);
    try {
      table.load(table.path);
    } catch (const ConfigError& e) {
      ErrorLineCheck::Check(e.what());
    }
    scratch.Write(table.path + ".json", table.shipped.data(), table.shipped.size());
  }
  return 0;
}
