/*
 * Serves preferences from a map alone. Lookups take the string_view as it is, since the map's
 * comparator is transparent, and a std::string key is built only when a new entry is inserted.
 */
#include "platform/system/memory_preference_store.h"

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto found = values_.find(key);
  return found != values_.end() ? found->second : std::string(defaultValue);
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
  const auto found = values_.find(key);
  if (found != values_.end()) found->second = value;
  else values_.emplace(std::string(key), std::string(value));
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
  // An absent key is ignored.
  const auto found = values_.find(key);
  if (found != values_.end()) values_.erase(found);
}
