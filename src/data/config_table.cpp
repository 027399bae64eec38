/*
 * Walks a table's JSON array and hands each record to the caller's read function, stopping at the
 * first fault. Errors thrown while parsing or reading are caught and thrown again as ConfigError,
 * with the record's place put in front when a record was being read. Ids are compared only after a
 * record has been read in full.
 */
#include "data/config_table.h"

#include <map>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/resource_manager.h"
#include "data/json_fields.h"
#include "platform/system/json_text.h"

std::string ConfigTable::RecordPlace(std::string_view path, std::size_t index, std::string_view id) {
  if (id.empty()) return fmt::format("{}: [{}]", path, index);
  return fmt::format("{}: [{}] (id {})", path, index, id);
}

void ConfigTable::RejectUnread(const JsonFields& fields) {
  const std::vector<std::string> unread = fields.unread();
  if (!unread.empty()) throw std::runtime_error(unread.front() + ": not a field of this table");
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

  std::map<std::string, std::size_t> indexOfId;  // ids are one range for the whole table, whatever the group
  for (std::size_t i = 0; i < table.size(); ++i) {
    const nlohmann::json& record = table[i];
    if (!record.is_object())
      throw ConfigError(RecordPlace(path, i, "") + ": expected an object, got " + JsonFields::Describe(record));
    const auto id = record.find("id");
    const std::string place = RecordPlace(path, i, id == record.end() ? "" : JsonFields::Describe(*id));
    const JsonFields fields(record);
    try {
      read(fields);
      // Has to come after read, which marks the keys it asks for; before it, every key would count
      // as unread.
      RejectUnread(fields);
    } catch (const std::runtime_error& e) {
      throw ConfigError(place + "." + JsonText::Printable(e.what()));
    }
    if (id == record.end()) continue;
    // emplace keeps the earlier index when the id is taken: with id 4 at [1] and [3], the error
    // points at [3] and names [1].
    const auto [first, isNew] = indexOfId.emplace(JsonFields::Describe(*id), i);
    if (!isNew) throw ConfigError(fmt::format("{}.id: the id of [{}] already", place, first->second));
  }
}
