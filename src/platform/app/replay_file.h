#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/app_options.h"
#include "platform/system/preference_store.h"
#include "platform/ui/app_events.h"
#include "platform/ui/pointer_event.h"

// A recorded run: what the game needs to play the same run again, frame for frame. The file is
// text, one item to a line, each line ended by a newline, in this order:
//
//   tilerise-replay 1                  the format and its version
//   game 0.1.0                         the game's version that recorded it
//   seed 8154426791                    the shared random generator's seed
//   step 0.0166667                     the fixed frame step, in seconds
//   clock 1767346200000 3600           the instant the run's clock started (milliseconds since
//                                      1970 UTC) and the local zone's distance from UTC (seconds)
//   language English                   the language the game played in
//   screen 450 800                     the window's size in pixels at the start
//   prefs {"key": "value", ...}        the player's preference store at the start, a JSON
//                                      object of texts ({} for a fresh data directory)
//   12 down 225 400 1                  the input events, each with the frame whose input stage
//   12 up 225 400 1                    tells it (from 1, never decreasing): a pointer going
//   30 back                            down, moving or up at x y (world units) with its pointer
//   31 size 800 450                    number; the back key, focus-gained, focus-lost,
//   ...                                background, foreground, quit; the window resized to w h
//   end 36000                          the number of frames the run lasted
//
// Numbers are written so that they read back exactly. Reading refuses, with one line naming the
// file and the line, anything else: another format or game version, a field out of its range,
// frames out of order or past the end, an event kind it does not know, more lines or bytes than
// the bounds below, and a file that stops before its end line.
class ReplayFile {
 public:
  static constexpr int kFormatVersion = 1;
  static constexpr std::int64_t kMaxBytes = 64ll << 20;
  static constexpr std::size_t kMaxLineBytes = 1u << 20;  // the prefs line, mostly
  static constexpr std::size_t kMaxEvents = 2'000'000;
  static constexpr std::size_t kMaxPreferences = 10'000;
  static constexpr int kMaxFrames = 100'000'000;  // some nineteen days at 60 frames a second
  static constexpr int kMaxScreenSide = 16384;
  static constexpr int kMaxPointerId = 1000;
  static constexpr float kMaxCoordinate = 1e6f;

  struct Event {
    enum class Type { Pointer, App, Resize };
    int frame = 1;
    Type type = Type::Pointer;
    PointerEvent pointer;                            // Type::Pointer
    AppEvents::Kind app = AppEvents::Kind::BackKey;  // Type::App
    int width = 0, height = 0;                       // Type::Resize
  };

  std::string gameVersion;
  std::uint64_t seed = 0;
  float step = 0;
  std::int64_t clockStartUnixMilliseconds = 0;
  int utcOffsetSeconds = 0;
  std::string language;
  int screenWidth = 0, screenHeight = 0;
  PreferenceStore::Values preferences;
  std::vector<Event> events;
  int frames = 0;

  // The whole file, checked; nothing when it cannot be replayed by this game, with `error` set
  // to one line that starts with the file's name and the line number.
  static std::optional<ReplayFile> Read(const std::string& path, std::string& error);

  // The lines as a recording writes them: everything before the events, one event, the end.
  std::string HeaderText() const;
  static std::string EventLine(const Event& event);
  static std::string EndLine(int frames);

  // Starts the run as the recorded one started: its step, length, seed, language and window.
  void ApplyTo(AppOptions& options) const;
};
