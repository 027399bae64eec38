#include "data/cfbt_level_difficulty.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>
#include <stdexcept>

#include <fmt/format.h>

#include "data/json_fields.h"

namespace {

std::optional<int> DecimalInteger(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<cfbt_levelDifficulty::Target> ParseEntry(std::string_view entry) {
  const std::size_t comma = entry.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  std::optional<int> key = DecimalInteger(entry.substr(0, comma));
  std::optional<int> count = DecimalInteger(entry.substr(comma + 1));
  if (!key || !count) return std::nullopt;
  return cfbt_levelDifficulty::Target{*key, *count};
}

void RequireAtLeastOne(std::string_view field, int value) {
  if (value < 1) throw std::runtime_error(fmt::format("{}: must be 1 or more, got {}", field, value));
}

}  // namespace

std::vector<cfbt_levelDifficulty::Target> cfbt_levelDifficulty::ParseTargets(std::string_view text) {
  if (text.empty()) throw std::runtime_error("targets: empty; a level needs at least one \"key,count\" entry");
  std::vector<Target> entries;
  std::set<int> keys;
  std::size_t start = 0;
  for (int number = 1;; ++number) {
    const std::size_t bar = std::min(text.find('|', start), text.size());
    std::string_view entry = text.substr(start, bar - start);
    std::optional<Target> target = ParseEntry(entry);
    if (!target)
      throw std::runtime_error(fmt::format("targets: entry {} of \"{}\" is \"{}\", expected two integers \"key,count\"",
                                           number, text, entry));
    if (!keys.insert(target->key).second)
      throw std::runtime_error(fmt::format("targets: key {} appears twice in \"{}\"", target->key, text));
    entries.push_back(*target);
    if (bar == text.size()) return entries;
    start = bar + 1;
  }
}

void cfbt_levelDifficulty::check() const {
  RequireAtLeastOne("tileTypeCount", tileTypeCount);
  RequireAtLeastOne("columnCount", columnCount);
  RequireAtLeastOne("deltaRowMax", deltaRowMax);
  if (maxScore <= 0) throw std::runtime_error(fmt::format("maxScore: must be above 0, got {}", maxScore));
  // Each picture key needs a picture of its own in the battle.
  const auto entries = ParseTargets(targets);
  const auto pictureKeys = std::count_if(entries.begin(), entries.end(), [](const Target& t) { return t.key > 0; });
  if (pictureKeys > tileTypeCount)
    throw std::runtime_error(fmt::format("targets: \"{}\" has {} picture keys, more than tileTypeCount {}", targets,
                                         pictureKeys, tileTypeCount));
}

cfbt_levelDifficulty cfbt_levelDifficulty::Read(const JsonFields& in) {
  cfbt_levelDifficulty r;
  in.read("id", r.id);
  in.read("group", r.group);
  in.read("tileTypeCount", r.tileTypeCount);
  in.read("columnCount", r.columnCount);
  in.read("deltaRowMax", r.deltaRowMax);
  in.read("scrollRapidSpeed", r.scrollRapidSpeed);
  in.read("scrollRapidTime", r.scrollRapidTime);
  in.read("scrollSpeed", r.scrollSpeed);
  in.read("targets", r.targets);
  in.read("maxScore", r.maxScore);
  in.read("specialType", r.specialType);
  in.read("startRate", r.startRate);
  in.read("addRate", r.addRate);
  in.read("attachType", r.attachType);
  in.read("attachCount", r.attachCount);
  r.check();
  return r;
}
