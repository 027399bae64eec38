#pragma once
#include <map>
#include <string>

#include "platform/system/preference_store.h"

// The player's preferences in one JSON object of text values (prefs.json in the data
// directory). Read once when made; Save() replaces the file atomically: a temporary file
// beside it is written and synced, renamed over the old one, and the directory synced, so a
// crash or power cut leaves either the old file or the new one, never half of one.
//
// A file that is not a JSON object of texts is reported as one error line, renamed aside
// (prefs.json.bad-1, -2, ...; never deleted, so the player's data can still be rescued) and
// the store starts empty.
class FilePreferenceStore : public PreferenceStore {
 public:
  explicit FilePreferenceStore(std::string path);
  // prefs.json in the data directory.
  static std::string DefaultPath();

  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  const Values& values() const override { return values_; }
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  // Writes only when something changed since the file was read or last saved. Refuses (and
  // logs) when the file exists but could not be read, rather than replace what it holds.
  // While saving is held, true: the write waits for the hold to be let go.
  bool Save() override;
  std::string location() const override { return path_; }
  void HoldSaving(bool held) override;

  const std::string& path() const { return path_; }
  // Where a bad file was put aside when this store was made; empty when there was none.
  const std::string& setAsidePath() const { return setAsidePath_; }

  // Tests only: runs once the temporary file is written and synced, before it replaces the
  // old one, so that a test can end the process there as a crash would.
  static inline void (*beforeReplaceHook)() = nullptr;

 private:
  void Load();
  void SetAside(const std::string& problem);
  bool WriteReplacing(const std::string& text);

  std::string path_;
  std::string setAsidePath_;
  Values values_;
  bool dirty_ = false;
  bool unreadable_ = false;
  bool savingHeld_ = false;
  bool saveWanted_ = false;  // a Save() came while saving was held
};
