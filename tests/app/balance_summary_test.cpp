/*
 * Checks how level results turn into balance figures: runs are grouped by difficulty and then by
 * skill, each group is reduced to a win rate, medians and means, and neighbouring difficulties are
 * compared for win rates that rise. The first two tests build their runs in memory and so cover
 * the arithmetic alone. The last one reads JSON lines from a scratch file and captures standard
 * error to see which lines were refused.
 */
#include "app/autoplay/balance_summary.h"

#include <gtest/gtest.h>

#include "support/scratch_directory.h"

namespace {

using LevelRun = BalanceSummary::Run;

TEST(BalanceSummaryTest, WinRateMediansAndMeansPerRecordAndSkill) {
  BalanceSummary s = BalanceSummary::FromRuns({
      {.difficulty = 3, .skill = 0.5f, .won = true, .seconds = 40, .score = 900, .stars = 3, .items = 0},
      {.difficulty = 3, .skill = 0.5f, .won = true, .seconds = 60, .score = 700, .stars = 2, .items = 1},
      {.difficulty = 3,
       .skill = 0.5f,
       .won = false,
       .seconds = 30,
       .score = 300,
       .stars = 0,
       .items = 2,
       .abandoned = 3},
      {.difficulty = 3, .skill = 0.2f, .won = false, .seconds = 20, .score = 100, .stars = 0, .items = 0},
  });
  const BalanceSummary::Cell& c = s.cells.at(3).at(0.5f);
  EXPECT_EQ(c.runs, 3);
  EXPECT_NEAR(c.winRate(), 2.f / 3, 1e-6);
  // The middle of 30, 40 and 60; the 20 s run was played at skill 0.2 and belongs to another cell.
  EXPECT_EQ(c.medianSeconds, 40);
  EXPECT_EQ(c.medianWinSeconds, 50);  // two: the mean of the middle pair
  EXPECT_EQ(c.medianLossSeconds, 30);
  EXPECT_EQ(c.medianScore, 700);
  EXPECT_EQ(c.meanStars, 2.5f);  // over the wins
  EXPECT_EQ(c.meanItems, 1);
  // Over all three runs, wins or not: (0 + 0 + 3) / 3, where a run that leaves the field out
  // counts as 0.
  EXPECT_EQ(c.meanAbandoned, 1);
  EXPECT_EQ(s.cells.at(3).at(0.2f).winRate(), 0);
  EXPECT_EQ(s.skills(), (std::vector<float>{0.2f, 0.5f}));
}

TEST(BalanceSummaryTest, ABumpIsARiseWithinAGroupBeyondTheSlack) {
  auto runs = [](int difficulty, int wins, int of) {
    std::vector<LevelRun> out;
    // The first `wins` runs are the won ones, so 6 of 10 gives a rate of 60%.
    for (int i = 0; i < of; ++i) out.push_back({.difficulty = difficulty, .skill = 0.5f, .won = i < wins});
    return out;
  };
  std::vector<LevelRun> all;
  for (auto [d, wins] : {std::pair{1, 10}, {2, 6}, {3, 8}, {4, 9}, {11, 2}, {12, 9}})
    for (const LevelRun& r : runs(d, wins, 10)) all.push_back(r);
  // Group 0: 100%, 60%, 80% (+20: a bump), 90% (+10: within the slack). Group 1 starts afresh
  // at 11, whose 20% after 90% is no bump; 12 rises to 90%.
  std::map<int, int> groupOf{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {11, 1}, {12, 1}};
  auto bumps = BalanceSummary::FromRuns(all).Bumps(groupOf, 0.1f);
  ASSERT_EQ(bumps.size(), 2u);
  EXPECT_EQ(bumps[0].difficulty, 3);
  EXPECT_EQ(bumps[0].previous, 2);
  EXPECT_EQ(bumps[1].difficulty, 12);
  EXPECT_NEAR(bumps[1].previousRate, 0.2f, 1e-6);
}

TEST(BalanceSummaryTest, LoadNamesTheLinesItCannotReadAndKeepsTheOthers) {
  ScratchDirectory scratch;
  // The third line is well-formed JSON, but its `won` is a string and other fields are absent, so
  // parsing alone does not make a line a result.
  std::string file = scratch.Write(
      "runs.jsonl",
      R"({"level":12,"difficulty":12,"won":true,"seconds":80.5,"score":900,"stars":2,"clear":1,"frost":0,"skill":0.5})"
      "\n"
      "not json\n"
      R"({"difficulty":12,"won":"yes"})"
      "\n");
  testing::internal::CaptureStderr();
  std::optional<BalanceSummary> s = BalanceSummary::Load(file);
  std::string errors = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->cells.at(12).at(0.5f).runs, 1);
  EXPECT_NE(errors.find("runs.jsonl:2: not a level's result"), std::string::npos) << errors;
  EXPECT_NE(errors.find("runs.jsonl:3: not a level's result"), std::string::npos) << errors;

  testing::internal::CaptureStderr();
  // A file with nothing but a blank line gives no summary at all, not one without cells.
  EXPECT_FALSE(BalanceSummary::Load(scratch.Write("empty.jsonl", "\n")));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no level's result"), std::string::npos);
}

}  // namespace
