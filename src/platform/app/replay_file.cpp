/*
 * Turns the text of a recorded run into a ReplayFile, and writes the header, event and end lines
 * of that same text. Reading runs strictly forward: one cursor over the whole text is handed to
 * the format, header, preferences and event readers in turn, so their order is the order of the
 * lines. A helper that meets a bad line throws a Refusal, which Read catches and turns into an
 * error text with path and line number. Writing shares the name tables with reading, so a change
 * to a line's shape has to be made on both sides.
 */
#include "platform/app/replay_file.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/system/json_text.h"
#include "platform/system/system_info.h"
#include "platform/system/system_language.h"

namespace {

using Json = nlohmann::json;
using Kind = AppEvents::Kind;

constexpr std::string_view kMagic = "tilerise-replay";
// The last millisecond of the year 9999, as far as a calendar field of four digits reaches.
constexpr std::int64_t kLastInstant = 253402300799999;
constexpr int kMaxUtcOffset = 18 * 3600;

struct AppKindName {
  Kind kind;
  std::string_view name;
};
// Looked up by name when reading and by kind when writing. A name must hold no space, since Words
// would split it, and kEventKinds lists the same names by hand for the refusal of an unknown
// event.
constexpr AppKindName kAppKinds[] = {{Kind::BackKey, "back"},
                                     {Kind::FocusGained, "focus-gained"},
                                     {Kind::FocusLost, "focus-lost"},
                                     {Kind::WentToBackground, "background"},
                                     {Kind::CameToForeground, "foreground"},
                                     {Kind::QuitRequested, "quit"}};

struct PointerKindName {
  PointerEvent::Kind kind;
  std::string_view name;
};
constexpr PointerKindName kPointerKinds[] = {
    {PointerEvent::Kind::Down, "down"}, {PointerEvent::Kind::Move, "move"}, {PointerEvent::Kind::Up, "up"}};

constexpr std::string_view kEventKinds =
    "down, move, up, back, focus-gained, focus-lost, background, foreground, "
    "quit, size";

// The shortest text that reads back as the same float.
std::string Exact(float value) {
  // The shortest form of a float takes about 15 characters at most, as in "-1.17549435e-38", so
  // the conversion cannot run out of room and its error code is not looked at.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// A line that cannot be replayed: thrown inside the reader, turned into its error line at its edge.
struct Refusal {
  std::string message;
};

// The words are views into the text behind `line` and live only as long as it does. Only spaces
// separate, and a run of them yields no empty word: in "12  down" the second space is found at its
// own position, so nothing is pushed for it. A line of spaces gives an empty list.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// A word of the file as a refusal quotes it: cut short, since a line may be a megabyte long.
std::string Shown(std::string_view word) {
  constexpr std::size_t kLongest = 40;
  return word.size() <= kLongest ? std::string(word) : std::string(word.substr(0, kLongest)) + "...";
}

// Both limits are allowed values. The whole word must be used up, because from_chars stops quietly
// at the first character it cannot use and would read "12x" as 12. A number too large for Int
// comes back as an error, not wrapped round.
template <class Int>
Int WholeNumber(std::string_view word, Int min, Int max, std::string_view what) {
  Int value{};
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || value < min || value > max)
    throw Refusal{fmt::format("{}: expected a whole number from {} to {}, got \"{}\"", what, min, max, Shown(word))};
  return value;
}

// from_chars also reads "inf" and "nan". A NaN compares false with both limits and would slip
// through the range check, hence the separate test for a finite value.
float RealNumber(std::string_view word, float min, float max, std::string_view what) {
  float value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value) || value < min || value > max)
    throw Refusal{fmt::format("{}: expected a number from {} to {}, got \"{}\"", what, min, max, Shown(word))};
  return value;
}

// Must run before the caller indexes `words`, as nothing else guards those accesses. Header
// callers count without the key, which Field has removed; event and end lines count every word.
void ExpectCount(const std::vector<std::string_view>& words, std::size_t count, std::string_view what,
                 std::string_view shape) {
  if (words.size() != count) throw Refusal{fmt::format("{}: expected \"{}\"", what, shape)};
}

// The text cut into lines, each of which must end with a newline (a cut-off last line would
// otherwise read as a shorter number); a carriage return before it is dropped.
class Lines {
 public:
  // Keeps a view, so the text must outlive this object and every line or word taken from it.
  explicit Lines(std::string_view text) : text_(text) {}

  // The next line; false at the end of the text.
  bool Next(std::string_view& line) {
    if (at_ >= text_.size()) return false;
    // Counted before the checks below, so a refusal names the line at fault. At the end of the
    // text it is not raised, and a complaint about a missing line names the last one read.
    ++number_;
    const std::size_t end = text_.find('\n', at_);
    const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
    // Tested before the missing newline, so an overlong last line is reported as too long. The
    // length includes a carriage return, which is dropped only afterwards.
    if (stop - at_ > ReplayFile::kMaxLineBytes)
      throw Refusal{fmt::format("longer than a line may be ({} bytes)", ReplayFile::kMaxLineBytes)};
    if (end == std::string_view::npos) throw Refusal{"cut short: the line has no end (the file is truncated)"};
    line = text_.substr(at_, stop - at_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at_ = end + 1;
    return true;
  }
  // The next line, which must start with `key`; the words after it.
  std::vector<std::string_view> Field(std::string_view key, std::string_view& line) {
    // `line` keeps the whole line, key included, for a caller that needs the text as it was
    // written and not split into words.
    if (!Next(line)) throw Refusal{fmt::format("the file ends here, where its \"{}\" line should be", key)};
    std::vector<std::string_view> words = Words(line);
    if (words.empty() || words[0] != key)
      throw Refusal{fmt::format("expected the \"{}\" line, got \"{}\"", key, Shown(line))};
    words.erase(words.begin());
    return words;
  }
  int number() const { return number_; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  int number_ = 0;
};

void ReadFormat(Lines& lines) {
  std::string_view line;
  if (!lines.Next(line)) throw Refusal{"empty: a replay starts with \"tilerise-replay 1\""};
  std::vector<std::string_view> words = Words(line);
  if (words.size() != 2 || words[0] != kMagic)
    throw Refusal{fmt::format("not a replay: it should start with \"{} {}\"", kMagic, ReplayFile::kFormatVersion)};
  // The range is wide on purpose of the message: a well-formed number of another version gets past
  // here and is refused below as a version mismatch.
  const int version = WholeNumber<int>(words[1], 1, 1 << 30, "format version");
  if (version != ReplayFile::kFormatVersion)
    throw Refusal{fmt::format("format version {}; this game reads version {}", version, ReplayFile::kFormatVersion)};
}

// The fields are expected in exactly the order HeaderText writes them; none may be missing or
// swapped.
void ReadHeader(Lines& lines, ReplayFile& replay) {
  std::string_view line;
  std::vector<std::string_view> words = lines.Field("game", line);
  ExpectCount(words, 1, "game", "game VERSION");
  replay.gameVersion = words[0];
  // Any difference in the version text refuses the replay, before the later fields are looked at.
  if (replay.gameVersion != SystemInfo::version())
    throw Refusal{fmt::format("recorded by version {} of the game; this is version {}, which may play it otherwise",
                              Shown(replay.gameVersion), SystemInfo::version())};

  words = lines.Field("seed", line);
  ExpectCount(words, 1, "seed", "seed NUMBER");
  replay.seed = WholeNumber<std::uint64_t>(words[0], 0, UINT64_MAX, "seed");

  words = lines.Field("step", line);
  ExpectCount(words, 1, "step", "step SECONDS");
  replay.step = RealNumber(words[0], 0.0001f, 1.f, "step");

  words = lines.Field("clock", line);
  ExpectCount(words, 2, "clock", "clock UNIX-MILLISECONDS UTC-OFFSET-SECONDS");
  replay.clockStartUnixMilliseconds = WholeNumber<std::int64_t>(words[0], 0, kLastInstant, "clock: start");
  replay.utcOffsetSeconds = WholeNumber<int>(words[1], -kMaxUtcOffset, kMaxUtcOffset, "clock: UTC offset");

  words = lines.Field("language", line);
  ExpectCount(words, 1, "language", "language NAME");
  if (!LanguageFromName(words[0]))
    throw Refusal{fmt::format("language: \"{}\" is not one the game knows", Shown(words[0]))};
  replay.language = words[0];

  words = lines.Field("screen", line);
  ExpectCount(words, 2, "screen", "screen WIDTH HEIGHT");
  replay.screenWidth = WholeNumber<int>(words[0], 1, ReplayFile::kMaxScreenSide, "screen: width");
  replay.screenHeight = WholeNumber<int>(words[1], 1, ReplayFile::kMaxScreenSide, "screen: height");
}

void ReadPreferences(Lines& lines, ReplayFile& replay) {
  std::string_view line;
  lines.Field("prefs", line);
  // The JSON is cut from the raw line, since splitting at spaces would break texts that contain
  // them: `prefs {"a":"b c"}` leaves `{"a":"b c"}` from position 6. A bare "prefs" has only 5
  // characters, and the min keeps substr from throwing on it.
  const std::string_view text = line.substr(std::min(line.size(), std::string_view("prefs ").size()));
  Json object;
  try {
    object = JsonText::Parse(text, "prefs");
  } catch (const JsonTextError& e) {
    // Read catches only Refusal, so the parser's own exception is converted here.
    throw Refusal{"prefs: " + e.reason()};
  }
  if (!object.is_object()) throw Refusal{"prefs: expected a JSON object of texts"};
  if (object.size() > ReplayFile::kMaxPreferences)
    throw Refusal{fmt::format("prefs: more than {} keys", ReplayFile::kMaxPreferences)};
  for (auto& [key, value] : object.items()) {
    if (!value.is_string()) throw Refusal{fmt::format("prefs: \"{}\": expected a text", Shown(key))};
    replay.preferences.emplace(key, value.get<std::string>());
  }
}

// `words` must not be empty. Several events may share a frame; only a step back is refused. As an
// example, "12 down 3.5 -4 0" is pointer 0 going down in frame 12 at x 3.5, y -4.
ReplayFile::Event ReadEvent(const std::vector<std::string_view>& words, int previousFrame) {
  ReplayFile::Event event;
  event.frame = WholeNumber<int>(words[0], 1, ReplayFile::kMaxFrames, "frame");
  if (event.frame < previousFrame)
    throw Refusal{fmt::format("frame {} comes after frame {}: events go in the order of their frames", event.frame,
                              previousFrame)};
  // A line with only a frame number gets an empty kind, matches no table and ends in the unknown
  // event refusal.
  const std::string_view kind = words.size() > 1 ? words[1] : std::string_view();
  for (const PointerKindName& p : kPointerKinds) {
    if (kind != p.name) continue;
    ExpectCount(words, 5, kind, fmt::format("FRAME {} X Y POINTER", kind));
    event.type = ReplayFile::Event::Type::Pointer;
    event.pointer.kind = p.kind;
    event.pointer.position.x = RealNumber(words[2], -ReplayFile::kMaxCoordinate, ReplayFile::kMaxCoordinate, "x");
    event.pointer.position.y = RealNumber(words[3], -ReplayFile::kMaxCoordinate, ReplayFile::kMaxCoordinate, "y");
    event.pointer.pointerId = WholeNumber<int>(words[4], 0, ReplayFile::kMaxPointerId, "pointer");
    return event;
  }
  for (const AppKindName& a : kAppKinds) {
    if (kind != a.name) continue;
    ExpectCount(words, 2, kind, fmt::format("FRAME {}", kind));
    event.type = ReplayFile::Event::Type::App;
    event.app = a.kind;
    return event;
  }
  if (kind == "size") {
    ExpectCount(words, 4, kind, "FRAME size WIDTH HEIGHT");
    event.type = ReplayFile::Event::Type::Resize;
    event.width = WholeNumber<int>(words[2], 1, ReplayFile::kMaxScreenSide, "size: width");
    event.height = WholeNumber<int>(words[3], 1, ReplayFile::kMaxScreenSide, "size: height");
    return event;
  }
  throw Refusal{fmt::format("unknown event \"{}\"; the events are {}", Shown(kind), kEventKinds)};
}

void ReadEvents(Lines& lines, ReplayFile& replay) {
  std::string_view line;
  while (lines.Next(line)) {
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) throw Refusal{"an empty line, where an event or the end should be"};
    if (words[0] != "end") {
      if (replay.events.size() == ReplayFile::kMaxEvents)
        throw Refusal{fmt::format("more than {} events", ReplayFile::kMaxEvents)};
      replay.events.push_back(ReadEvent(words, replay.events.empty() ? 1 : replay.events.back().frame));
      continue;
    }
    ExpectCount(words, 2, "end", "end FRAMES");
    replay.frames = WholeNumber<int>(words[1], 1, ReplayFile::kMaxFrames, "end");
    // Events are in frame order, so the last has the highest frame. With it at frame 300, "end
    // 300" passes and "end 299" is refused.
    if (!replay.events.empty() && replay.events.back().frame > replay.frames)
      throw Refusal{fmt::format("end {}: the events go on to frame {}", replay.frames, replay.events.back().frame)};
    // Even a blank line after the end is refused.
    if (lines.Next(line)) throw Refusal{"more after the end line"};
    return;
  }
  throw Refusal{"the file ends here, before its \"end\" line (it is truncated)"};
}

}  // namespace

// `error` is written only on failure. The size is checked before the text is allocated, and a read
// that yields fewer bytes than that size fails.
std::optional<ReplayFile> ReplayFile::Read(const std::string& path, std::string& error) {
  std::error_code sizeError;
  const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
  if (sizeError) {
    error = fmt::format("{}: cannot be read: {}", path, sizeError.message());
    return std::nullopt;
  }
  if (size > std::uintmax_t(kMaxBytes)) {
    error = fmt::format("{}: {} bytes, more than a replay may hold ({})", path, size, kMaxBytes);
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string text(size, '\0');
  if (!in.read(text.data(), std::streamsize(size))) {
    error = fmt::format("{}: cannot be read", path);
    return std::nullopt;
  }
  ReplayFile replay;
  // Declared outside the try block, because the handler asks it for the line number.
  Lines lines(text);
  try {
    ReadFormat(lines);
    ReadHeader(lines, replay);
    ReadPreferences(lines, replay);
    ReadEvents(lines, replay);
  } catch (const Refusal& refusal) {
    error = fmt::format("{}:{}: {}", path, lines.number(), JsonText::Printable(refusal.message));
    return std::nullopt;
  }
  return replay;
}

std::string ReplayFile::HeaderText() const {
  const Json prefs(preferences);
  // The dump without indentation stays on one line, with newlines inside texts escaped, as the
  // reader needs. Bytes that are not valid UTF-8 are replaced instead of throwing, so such a text
  // reads back changed.
  return fmt::format("{} {}\ngame {}\nseed {}\nstep {}\nclock {} {}\nlanguage {}\nscreen {} {}\nprefs {}\n", kMagic,
                     kFormatVersion, gameVersion, seed, Exact(step), clockStartUnixMilliseconds, utcOffsetSeconds,
                     language, screenWidth, screenHeight, prefs.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// The converse of ReadEvent, newline included, since Lines refuses a line without one. A kind
// absent from its table gives an empty string.
std::string ReplayFile::EventLine(const Event& event) {
  switch (event.type) {
    case Event::Type::Pointer:
      for (const PointerKindName& p : kPointerKinds)
        if (p.kind == event.pointer.kind)
          return fmt::format("{} {} {} {} {}\n", event.frame, p.name, Exact(event.pointer.position.x),
                             Exact(event.pointer.position.y), event.pointer.pointerId);
      break;
    case Event::Type::App:
      for (const AppKindName& a : kAppKinds)
        if (a.kind == event.app) return fmt::format("{} {}\n", event.frame, a.name);
      break;
    case Event::Type::Resize: return fmt::format("{} size {} {}\n", event.frame, event.width, event.height);
  }
  return {};
}

// Goes last: without this line ReadEvents takes the replay for truncated.
std::string ReplayFile::EndLine(int frames) { return fmt::format("end {}\n", frames); }

// Passes on the step, length, seed, language and window size. The events, clock start, UTC offset
// and preferences are not handed over here.
void ReplayFile::ApplyTo(AppOptions& options) const {
  options.fixedDeltaTime = step;
  options.frames = frames;
  options.seed = seed;
  options.language = language;
  options.windowWidth = screenWidth;
  options.windowHeight = screenHeight;
  options.windowSizeGiven = true;
}
