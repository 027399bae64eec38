#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

// The balance report's numbers: many levels played by the automatic player (the JSON lines of
// --autoplay-report), summed up per difficulty record and skill.
class BalanceSummary {
 public:
  struct Cell {
    int runs = 0;
    int wins = 0;
    float medianSeconds = 0;  // to the win or the loss, whichever came
    float medianWinSeconds = 0;
    float medianLossSeconds = 0;
    float medianScore = 0;
    float meanStars = 0;      // over the wins: a loss earns none
    float meanItems = 0;      // clear and frost items per run
    float meanAbandoned = 0;  // tries given up per run, on a board left empty
    float winRate() const { return runs > 0 ? static_cast<float>(wins) / static_cast<float>(runs) : 0.f; }
  };
  // difficulty id -> skill -> cell; skills as written in the lines, e.g. 0.75.
  std::map<int, std::map<float, Cell>> cells;

  // Reads JSON lines; a line that is not one level's result is reported on standard error with
  // its file and line number, and skipped. Nothing when the file cannot be read or holds none.
  static std::optional<BalanceSummary> Load(const std::string& file);

  struct Run {
    int difficulty = 0;
    float skill = 0;
    bool won = false;
    float seconds = 0;
    int score = 0;
    int stars = 0;
    int items = 0;
    int abandoned = 0;
  };
  static BalanceSummary FromRuns(const std::vector<Run>& runs);

  std::vector<float> skills() const;
  // Records of one group whose win rate at one skill is higher than at the record before them
  // in the group by more than `slack`: where the curve goes the wrong way.
  struct Bump {
    int difficulty = 0;
    int previous = 0;
    float skill = 0;
    float rate = 0;
    float previousRate = 0;
  };
  std::vector<Bump> Bumps(const std::map<int, int>& groupOf, float slack) const;
};
