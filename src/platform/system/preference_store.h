#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

// The player's saved settings and progress: text keys to text values. Changes are kept in
// memory until Save(), which writes them all at once.
class PreferenceStore {
 public:
  using Values = std::map<std::string, std::string, std::less<>>;

  virtual ~PreferenceStore() = default;

  // The value under `key`, or `defaultValue` when there is none.
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  // Every key with its value, in key order: what a recording of the run starts from.
  virtual const Values& values() const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Makes the changes so far last beyond this run; false (with a logged error) when they
  // could not be written.
  virtual bool Save() = 0;
  // Where the values live, for error lines ("…/prefs.json"); empty for a store in memory.
  virtual std::string location() const { return {}; }
  // While held, Save() only notes that the changes are to be written, and letting go writes
  // them (telling a failure then). A window holds it until its first frame is shown: syncing
  // a file to storage can take longer than drawing that frame. A store in memory ignores it.
  virtual void HoldSaving(bool held) { (void)held; }

  // The store game code reads: the one set last (the application sets the player's file
  // store at start-up, tests a memory store). Without one, a memory store that keeps nothing
  // beyond the run. Not owned; null goes back to that memory store.
  static PreferenceStore& current();
  static void SetCurrent(PreferenceStore* store);
};
