#pragma once
#include <string>

// The folder that holds the player's files (preferences, the event log):
// $XDG_DATA_HOME/tilerise, else ~/.local/share/tilerise, unless the command line names another.
class DataDirectory {
 public:
  // The folder, made (with its parents) the first time it is asked for; a failure to make it
  // is logged once and the path is still returned, so the saves that follow report it too.
  static std::string path();
  // The --data-dir choice; a relative path is taken from the current directory. Empty goes
  // back to the default.
  static void SetOverride(const std::string& directory);

  // The default for these environment values (null or empty when unset). XDG_DATA_HOME counts
  // only when absolute, as the XDG rules say; with neither value the result is empty.
  static std::string DefaultFor(const char* xdgDataHome, const char* home);
  // The default for this process: its environment, then the account's home directory.
  static std::string Default();
  // The folder for files the game can always make again (rasterised pictures):
  // $XDG_CACHE_HOME/tilerise, else ~/.cache/tilerise; empty with neither value, as above.
  static std::string CacheDefaultFor(const char* xdgCacheHome, const char* home);
  // The cache default for this process, from its environment, then the account's home; empty
  // when there is no home at all, and the game then keeps no cache.
  static std::string CacheDefault();
  // A new empty folder of its own in the system's temporary directory, for a run that must leave
  // the player's files alone (a replay); empty, after a logged line, when none can be made.
  static std::string MakeScratch();
};
