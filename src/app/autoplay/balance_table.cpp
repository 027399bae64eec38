/*
 * Turns a summary of automatic play into one Markdown report and writes it to a file. Markdown
 * owns the string and hands it by reference to Overview, Bumps and PerRecord, which append their
 * sections in that order. The summary's cells decide which records get rows; the record map
 * supplies only groups and settings, so a played id without a record still appears.
 */
#include "app/autoplay/balance_table.h"

#include <cstdio>
#include <fstream>

#include <fmt/format.h>

#include "app/autoplay/balance_summary.h"

namespace {

// Takes a fraction, not a percentage: 0.456 prints as "46%".
std::string Percent(float rate) { return fmt::format("{:.0f}%", rate * 100); }
// `any` says whether a run stands behind the number; without one a dash is printed, so that a
// median of nothing doesn't read as zero seconds.
std::string Seconds(float s, bool any) { return any ? fmt::format("{:.0f} s", s) : "–"; }

// The special is printed as its picture number: specialType 1 reads as 101, the number in the
// picture name "Tiles/101".
std::string Describe(const cfbt_levelDifficulty& r) {
  return fmt::format(
      "{} pictures, {} columns, partners within {} rows; board {} units/s after {} for {} s; targets `{}`; "
      "full score {}; special {} (chance +{} a tile); attachments {} a batch, hopping every {}",
      r.tileTypeCount, r.columnCount, r.deltaRowMax, r.scrollSpeed, r.scrollRapidSpeed, r.scrollRapidTime, r.targets,
      r.maxScore, 100 + r.specialType, r.addRate, r.attachCount, r.attachType);
}

void Overview(std::string& out, const BalanceSummary& summary, const std::map<int, cfbt_levelDifficulty>& records) {
  const std::vector<float> skills = summary.skills();
  out += "| id | group |";
  for (float s : skills) out += fmt::format(" win rate at {:g} | time at {:g} |", s, s);
  out += "\n|---|---|";
  // Header, separator and rows must agree on two columns per skill after the first two, or the
  // Markdown table breaks.
  for (std::size_t i = 0; i < skills.size(); ++i) out += "---|---|";
  out += "\n";
  for (const auto& [id, bySkill] : summary.cells) {
    auto record = records.find(id);
    out += fmt::format("| {} | {} |", id, record != records.end() ? std::to_string(record->second.group) : "?");
    for (float s : skills) {
      auto c = bySkill.find(s);
      // A skill the record was not played at still fills its two cells, leaving them empty, so
      // that later skills stay under their own headings.
      if (c == bySkill.end()) out += " | |";
      else out += fmt::format(" {} | {} |", Percent(c->second.winRate()), Seconds(c->second.medianSeconds, true));
    }
    out += "\n";
  }
}

void Bumps(std::string& out, const BalanceSummary& summary, const std::map<int, cfbt_levelDifficulty>& records) {
  std::map<int, int> groupOf;
  for (const auto& [id, r] : records) groupOf[id] = r.group;
  auto bumps = summary.Bumps(groupOf, BalanceTable::kBumpSlack);
  out += fmt::format("\n## Where the curve goes the wrong way\n\n");
  out += fmt::format("A record won more often than the record before it in its group, by more than {}:\n\n",
                     Percent(BalanceTable::kBumpSlack));
  if (bumps.empty()) out += "none.\n";
  for (const auto& b : bumps)
    out += fmt::format("- record {} at skill {:g}: {} after {} at record {}\n", b.difficulty, b.skill, Percent(b.rate),
                       Percent(b.previousRate), b.previous);
}

void PerRecord(std::string& out, int id, const std::map<float, BalanceSummary::Cell>& bySkill,
               const std::map<int, cfbt_levelDifficulty>& records) {
  auto record = records.find(id);
  if (record != records.end())
    out += fmt::format("\n### Record {} (group {})\n\n{}.\n\n", id, record->second.group, Describe(record->second));
  else out += fmt::format("\n### Record {} (not in the shipped table)\n\n", id);
  out +=
      "| skill | runs | win rate | median time | to win | to lose | median score | stars per win | items per run "
      "| given up per run |\n";
  out += "|---|---|---|---|---|---|---|---|---|---|\n";
  // The win and loss medians each need a run of their kind: with 5 wins in 5 runs, "to lose" shows
  // a dash while "to win" shows its time.
  for (const auto& [skill, c] : bySkill)
    out += fmt::format("| {:g} | {} | {} | {} | {} | {} | {:.0f} | {:.1f} | {:.2f} | {:.2f} |\n", skill, c.runs,
                       Percent(c.winRate()), Seconds(c.medianSeconds, true), Seconds(c.medianWinSeconds, c.wins > 0),
                       Seconds(c.medianLossSeconds, c.wins < c.runs), c.medianScore, c.meanStars, c.meanItems,
                       c.meanAbandoned);
}

}  // namespace

std::string BalanceTable::Markdown(const BalanceSummary& summary, const std::map<int, cfbt_levelDifficulty>& records) {
  std::string out = "# Balance of the difficulty records\n\n";
  out +=
      "Levels played headless by the automatic player; times are seconds of play (pauses and "
      "advertisements left out), to the win or the loss. Given up: tries restarted from the pause panel "
      "on a board left empty, with no gold for the clear item.\n\n## Win rate and median time\n\n";
  Overview(out, summary, records);
  Bumps(out, summary, records);
  out += "\n## Each record\n";
  for (const auto& [id, bySkill] : summary.cells) PerRecord(out, id, bySkill, records);
  return out;
}

bool BalanceTable::Write(const std::string& file, const std::string& markdown) {
  std::ofstream out(file);
  out << markdown;
  // A failed open leaves the stream in a failed state, so this one test after the insertion covers
  // it too.
  if (out) return true;
  std::fprintf(stderr, "tilerise: --balance-table %s: cannot write\n", file.c_str());
  return false;
}
