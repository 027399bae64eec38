#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/config_error.h"

class JsonFields;

// Reads one shipped tuning table: a JSON array of objects, one record each. Anything the game
// cannot play with throws ConfigError naming the table, the record and the field.
class ConfigTable {
 public:
  // Every record of the table at resource `path`, in file order, each made by Record::Read.
  template <class Record>
  static std::vector<Record> Load(const std::string& path) {
    std::vector<Record> records;
    ReadRecords(path, [&records](const JsonFields& fields) { records.push_back(Record::Read(fields)); });
    return records;
  }

  // The first record of a table of constants; the rest are read (so they must be sound) but unused.
  template <class Record>
  static Record LoadFirst(const std::string& path) {
    std::vector<Record> records = Load<Record>(path);
    if (records.empty()) throw ConfigError(path + ": expected at least one record, got an empty array");
    return records.front();
  }

  // "Json/cfbt_levelDifficulty: [3] (id 4)", where a record's errors point; `id` may be empty.
  static std::string RecordPlace(std::string_view path, std::size_t index, std::string_view id);

 private:
  // Throws std::runtime_error naming the first key no read asked for (a misspelt field).
  static void RejectUnread(const JsonFields& fields);
  static void ReadRecords(const std::string& path, const std::function<void(const JsonFields&)>& read);
};
