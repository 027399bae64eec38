/*
 * Reads one played level per line and reduces the runs to one cell of medians and means for each
 * pair of difficulty and skill that occurs. Load parses and filters the lines, then hands the runs
 * to FromRuns, which does the grouping. skills() and Bumps() work from the finished cells alone
 * and rely on the maps' ascending order of ids and skills.
 */
#include "app/autoplay/balance_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

namespace {

// Takes a copy because it sorts. An even count averages the middle two: 10, 20, 40, 80 gives 30.
// No values give 0, so a cell without wins has a median win time of 0.
float Median(std::vector<float> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

float Mean(const std::vector<float>& values) {
  if (values.empty()) return 0;
  float sum = 0;
  for (float v : values) sum += v;
  return sum / static_cast<float>(values.size());
}

// Skills are written as single-precision numbers; two runs at --skill 0.75 must meet.
float RoundedSkill(double skill) { return static_cast<float>(std::round(skill * 1000) / 1000); }

}  // namespace

std::optional<BalanceSummary> BalanceSummary::Load(const std::string& file) {
  std::ifstream in(file);
  if (!in) {
    std::fprintf(stderr, "tilerise: --balance-results %s: cannot read\n", file.c_str());
    return std::nullopt;
  }
  std::vector<Run> runs;
  std::string line;
  // The count goes up on skipped lines too, so a reported number matches the line in the file.
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty()) continue;
    try {
      nlohmann::json j = nlohmann::json::parse(line);
      Run run;
      // A missing key or a wrong type throws, and the run is stored only after its last field, so
      // a half-read line leaves nothing behind.
      run.difficulty = j.at("difficulty").get<int>();
      run.skill = RoundedSkill(j.at("skill").get<double>());
      run.won = j.at("won").get<bool>();
      run.seconds = j.at("seconds").get<float>();
      run.score = j.at("score").get<int>();
      run.stars = j.at("stars").get<int>();
      run.items = j.at("clear").get<int>() + j.at("frost").get<int>();
      // The one optional field: lines without it count as 0.
      run.abandoned = j.value("abandoned", 0);
      runs.push_back(run);
    } catch (const nlohmann::json::exception& e) {
      std::fprintf(stderr, "tilerise: %s:%d: not a level's result: %s\n", file.c_str(), number, e.what());
    }
  }
  if (runs.empty()) {
    std::fprintf(stderr, "tilerise: --balance-results %s: no level's result in it\n", file.c_str());
    return std::nullopt;
  }
  return FromRuns(runs);
}

BalanceSummary BalanceSummary::FromRuns(const std::vector<Run>& runs) {
  // Holds pointers into `runs`, which stay valid because the grouping does not outlive this call.
  std::map<int, std::map<float, std::vector<const Run*>>> grouped;
  for (const Run& run : runs) grouped[run.difficulty][run.skill].push_back(&run);
  BalanceSummary summary;
  for (const auto& [difficulty, bySkill] : grouped)
    for (const auto& [skill, list] : bySkill) {
      std::vector<float> all, wins, losses, scores, stars, items, abandoned;
      for (const Run* r : list) {
        all.push_back(r->seconds);
        (r->won ? wins : losses).push_back(r->seconds);
        scores.push_back(static_cast<float>(r->score));
        // Losses are left out, so wins with 3 and 1 stars and one loss average 2.
        if (r->won) stars.push_back(static_cast<float>(r->stars));
        items.push_back(static_cast<float>(r->items));
        abandoned.push_back(static_cast<float>(r->abandoned));
      }
      Cell& c = summary.cells[difficulty][skill];
      c.runs = static_cast<int>(list.size());
      c.wins = static_cast<int>(wins.size());
      c.medianSeconds = Median(all);
      c.medianWinSeconds = Median(wins);
      c.medianLossSeconds = Median(losses);
      c.medianScore = Median(scores);
      c.meanStars = Mean(stars);
      c.meanItems = Mean(items);
      c.meanAbandoned = Mean(abandoned);
    }
  return summary;
}

std::vector<float> BalanceSummary::skills() const {
  std::set<float> all;
  for (const auto& [difficulty, bySkill] : cells)
    for (const auto& [skill, cell] : bySkill) all.insert(skill);
  return {all.begin(), all.end()};
}

std::vector<BalanceSummary::Bump> BalanceSummary::Bumps(const std::map<int, int>& groupOf, float slack) const {
  std::vector<Bump> bumps;
  for (float skill : skills()) {
    std::map<int, std::pair<int, float>> lastInGroup;  // group -> (id, rate)
    for (const auto& [difficulty, bySkill] : cells) {
      auto cell = bySkill.find(skill);
      auto group = groupOf.find(difficulty);
      // A record without a cell or a group is passed over without breaking the chain: if id 2 was
      // not played, id 3 is compared with id 1.
      if (cell == bySkill.end() || group == groupOf.end()) continue;
      float rate = cell->second.winRate();
      auto last = lastInGroup.find(group->second);
      // With a slack of 0.05, a step from 0.50 to 0.58 is a bump and one to 0.54 is not.
      if (last != lastInGroup.end() && rate > last->second.second + slack)
        bumps.push_back({difficulty, last->second.first, skill, rate, last->second.second});
      // Replaced after a bump as well, so the comparison is with the nearest earlier record, and a
      // slow climb in steps within the slack goes unreported.
      lastInGroup[group->second] = {difficulty, rate};
    }
  }
  return bumps;
}
