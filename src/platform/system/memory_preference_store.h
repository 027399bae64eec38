#pragma once
#include <map>
#include <string>

#include "platform/system/preference_store.h"

// A preference store that lives only as long as it does: for tests, and for runs that must
// leave the player's files alone.
class MemoryPreferenceStore : public PreferenceStore {
 public:
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override { values_.clear(); }
  // Counts the calls, so that tests can see when the game asked for its data to be kept.
  bool Save() override {
    ++saveCount_;
    return true;
  }

  int saveCount() const { return saveCount_; }
  const Values& values() const override { return values_; }

 private:
  Values values_;
  int saveCount_ = 0;
};
