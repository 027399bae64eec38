#include "data/config_table.h"

#include <optional>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/resource_manager.h"
#include "data/json_fields.h"

std::string ConfigTable::RecordPlace(std::string_view path, std::size_t index, std::string_view id) {
  if (id.empty()) return fmt::format("{}: [{}]", path, index);
  return fmt::format("{}: [{}] (id {})", path, index, id);
}

void ConfigTable::ReadRecords(const std::string& path, const std::function<void(const JsonFields&)>& read) {
  std::optional<std::string> text = ResourceManager::GetTextAsset(path);
  if (!text) throw ConfigError(path + ": the table is missing");
  nlohmann::json table;
  try {
    table = JsonFields::Parse(*text, path);
  } catch (const std::runtime_error& e) {
    throw ConfigError(e.what());
  }
  if (!table.is_array()) throw ConfigError(path + ": expected an array of records, got " + JsonFields::Describe(table));

  for (std::size_t i = 0; i < table.size(); ++i) {
    const nlohmann::json& record = table[i];
    if (!record.is_object())
      throw ConfigError(RecordPlace(path, i, "") + ": expected an object, got " + JsonFields::Describe(record));
    const auto id = record.find("id");
    const std::string place = RecordPlace(path, i, id == record.end() ? "" : JsonFields::Describe(*id));
    try {
      read(JsonFields(record));
    } catch (const std::runtime_error& e) {
      throw ConfigError(place + "." + e.what());
    }
  }
}
