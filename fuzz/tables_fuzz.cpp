// The input as each of the three tuning tables in turn, the other two as shipped, loaded as
// start-up loads them: the tables are either taken or refused with one ConfigError.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "data/config_error.h"
#include "data/data_cfg.h"
#include "scratch_assets.h"

namespace {

const char* const kTables[] = {"Json/cfbt_levelDifficulty.json", "Json/cf_const.json", "Json/cfbt_tile_const.json"};

void LoadWith(const char* table, const std::uint8_t* data, std::size_t size, const std::uint8_t* shipped,
              std::size_t shippedSize) {
  ScratchAssets& scratch = ScratchAssets::instance();
  scratch.Write(table, data, size);
  try {
    DataCfg tables;
    tables.init();
  } catch (const ConfigError&) {
  }
  scratch.Write(table, shipped, shippedSize);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto shipped = [] {
    std::vector<std::vector<std::uint8_t>> texts;
    for (const char* table : kTables) {
      std::ifstream in(ScratchAssets::instance().root() / table, std::ios::binary);
      texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return texts;
  }();
  for (std::size_t i = 0; i < std::size(kTables); ++i)
    LoadWith(kTables[i], data, size, shipped[i].data(), shipped[i].size());
  return 0;
}
