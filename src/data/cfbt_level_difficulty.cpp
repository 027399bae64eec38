/*
 * Builds one difficulty record from a JSON object and refuses values outside the limits set here.
 * Read fills a fresh record field by field, each numeric read checking its own range, and ends
 * with check, which applies the rule spanning two fields. check gets the entries from
 * ParseTargets, which cuts the text at its bars and has ParseEntry turn each piece into a key and
 * a count. Those entries are then dropped, as the record keeps only the text. A failure leaves as
 * an exception, so no half-read record is returned.
 */
#include "data/cfbt_level_difficulty.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "data/json_fields.h"

namespace {

// The number must fill the whole text: "12x", " 12", "+12", an empty text and a value too big for
// int all give nullopt, while "-3" is accepted.
std::optional<int> DecimalInteger(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A text of the table as an error line quotes it: cut short, since a table may hold anything.
std::string Quoted(std::string_view text) { return JsonFields::Describe(nlohmann::json(std::string(text))); }

// Splits at the first comma only, so "1,2,3" leaves "2,3" as the count, which DecimalInteger
// refuses.
std::optional<cfbt_levelDifficulty::Target> ParseEntry(std::string_view entry) {
  const std::size_t comma = entry.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  std::optional<int> key = DecimalInteger(entry.substr(0, comma));
  std::optional<int> count = DecimalInteger(entry.substr(comma + 1));
  if (!key || !count) return std::nullopt;
  return cfbt_levelDifficulty::Target{*key, *count};
}

// What the battle can play; assets/Json/README.md gives the reasons.
constexpr int kMaxId = 99999;
constexpr int kMinColumns = 3, kMaxColumns = 8;  // the board's row width fits 3 to 8 readable cells
constexpr int kMaxPictures = 12;                 // the pictures of each set in assets/Tiles
constexpr int kMaxDeltaRows = 9;                 // partners stay inside a batch of ten rows
constexpr float kMaxScrollSpeed = 100, kMaxRapidSpeed = 1000, kMaxRapidTime = 10;
constexpr int kMaxScore = 10000000;
constexpr int kMinSpecial = 1, kMaxSpecial = 2;  // the specials 101 and 102 have pictures
constexpr int kMaxAttachType = 100, kMaxAttachCount = 10;
constexpr int kMaxTargetCount = 999;

}  // namespace

std::vector<cfbt_levelDifficulty::Target> cfbt_levelDifficulty::ParseTargets(std::string_view text) {
  if (text.empty()) throw std::runtime_error("targets: empty; a level needs at least one \"key,count\" entry");
  std::vector<Target> entries;
  std::set<int> keys;
  std::size_t start = 0;
  for (int number = 1;; ++number) {
    // With no further bar, find gives npos and min turns it into the text's end. In "1,9|0,5" bar
    // is 3, then 7, the size, which ends the loop. A trailing bar leaves an empty last entry,
    // which is refused.
    const std::size_t bar = std::min(text.find('|', start), text.size());
    std::string_view entry = text.substr(start, bar - start);
    std::optional<Target> target = ParseEntry(entry);
    if (!target)
      throw std::runtime_error(fmt::format("targets: entry {} of {} is {}, expected two integers \"key,count\"", number,
                                           Quoted(text), Quoted(entry)));
    if (target->count < 1 || target->count > kMaxTargetCount)
      throw std::runtime_error(fmt::format("targets: entry {} of {} asks for {} tiles, expected 1 to {}", number,
                                           Quoted(text), target->count, kMaxTargetCount));
    if (!keys.insert(target->key).second)
      throw std::runtime_error(fmt::format("targets: key {} appears twice in {}", target->key, Quoted(text)));
    entries.push_back(*target);
    if (bar == text.size()) return entries;
    start = bar + 1;
  }
}

void cfbt_levelDifficulty::check() const {
  // Each picture key needs a picture of its own in the battle.
  const auto entries = ParseTargets(targets);
  // Keys of 0 or below need no picture of their own: "1,9|2,9|0,5" counts 2 and passes with a
  // tileTypeCount of 2 or more. The number of keys matters, not their size.
  const auto pictureKeys = std::count_if(entries.begin(), entries.end(), [](const Target& t) { return t.key > 0; });
  if (pictureKeys > tileTypeCount)
    throw std::runtime_error(fmt::format("targets: {} has {} picture keys, more than tileTypeCount {}", Quoted(targets),
                                         pictureKeys, tileTypeCount));
}

cfbt_levelDifficulty cfbt_levelDifficulty::Read(const JsonFields& in) {
  cfbt_levelDifficulty r;
  in.read("id", r.id, 1, kMaxId);
  in.read("group", r.group, 0, kMaxId);
  in.read("tileTypeCount", r.tileTypeCount, 1, kMaxPictures);
  in.read("columnCount", r.columnCount, kMinColumns, kMaxColumns);
  in.read("deltaRowMax", r.deltaRowMax, 1, kMaxDeltaRows);
  in.read("scrollRapidSpeed", r.scrollRapidSpeed, 1, kMaxRapidSpeed);
  in.read("scrollRapidTime", r.scrollRapidTime, 0.1f, kMaxRapidTime);
  in.read("scrollSpeed", r.scrollSpeed, 1, kMaxScrollSpeed);
  in.read("targets", r.targets);
  in.read("maxScore", r.maxScore, 1, kMaxScore);
  in.read("specialType", r.specialType, kMinSpecial, kMaxSpecial);
  in.read("startRate", r.startRate, 0, 1);  // chances per drawn tile
  in.read("addRate", r.addRate, 0, 1);
  in.read("attachType", r.attachType, 0, kMaxAttachType);
  in.read("attachCount", r.attachCount, 0, kMaxAttachCount);
  // Must follow the reads of targets and tileTypeCount, since it compares the two; it is also
  // where an empty targets text is refused.
  r.check();
  return r;
}
