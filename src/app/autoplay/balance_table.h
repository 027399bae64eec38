#pragma once
#include <map>
#include <string>

#include "data/cfbt_level_difficulty.h"

class BalanceSummary;

// The balance report as Markdown: the win rates of every record side by side, where the curve
// goes the wrong way within a group, and a table per record with its numbers per skill.
class BalanceTable {
 public:
  // A rise of the win rate from one record to the next of its group smaller than this is noise.
  static constexpr float kBumpSlack = 0.1f;

  static std::string Markdown(const BalanceSummary& summary, const std::map<int, cfbt_levelDifficulty>& records);
  // False, after a line on standard error, when the file cannot be written.
  static bool Write(const std::string& file, const std::string& markdown);
};
