#pragma once
#include <iosfwd>
#include <string>

struct AppOptions;
class PreferenceStore;

// The window's size as the player last left it, kept in the preferences ("WINDOW_SIZE":
// "1280x720"), so that the game opens the next time at the size it was played at.
class WindowMemory {
 public:
  static constexpr const char* kKey = "WINDOW_SIZE";

  // Before the window opens: the remembered size, unless the size was given (--window, a
  // replay) or the run is headless. The preference file `file` is only looked at: one that is
  // not JSON is the preference store's to report. A stored size the window cannot take is
  // passed over with one line on `errors` naming the file and the key.
  static void Recall(const std::string& file, AppOptions& options, std::ostream& errors);
  // The window took this size; a size no window could open at (a minimised window's) is not kept.
  static void Keep(PreferenceStore& store, int width, int height);
};
