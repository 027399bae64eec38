/*
 * Pins which texts are accepted as a skill, and how delays, mistakes and planning differ between a
 * low and a high skill.
 */
#include "app/autoplay/skill_profile.h"

#include <gtest/gtest.h>

namespace {

TEST(SkillProfileTest, ParsesANumberFromZeroToOneOrAName) {
  // A number must take up the whole text, so "0.5x" is refused, and names match by case, so
  // "Expert" is refused while "expert" gives 0.95.
  const std::pair<const char*, std::optional<float>> cases[] = {
      {"0", 0.f},
      {"1", 1.f},
      {"0.35", 0.35f},
      {"novice", 0.2f},
      {"casual", 0.5f},
      {"skilled", 0.75f},
      {"expert", 0.95f},
      {"1.5", std::nullopt},
      {"-0.1", std::nullopt},
      {"", std::nullopt},
      {"0.5x", std::nullopt},
      {"Expert", std::nullopt},
      {"nan", std::nullopt},
  };
  for (const auto& [text, skill] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(SkillProfile::Parse(text), skill);
  }
}

TEST(SkillProfileTest, MoreSkillIsQuickerAndSlipsLess) {
  const SkillProfile low = SkillProfile::FromSkill(0.1f), high = SkillProfile::FromSkill(0.9f);
  EXPECT_GT(low.reactionSeconds, high.reactionSeconds);
  EXPECT_GT(low.tapIntervalSeconds, high.tapIntervalSeconds);
  EXPECT_GT(low.mistakeRate, high.mistakeRate);
  EXPECT_FALSE(low.plansAhead);
  EXPECT_TRUE(high.plansAhead);
  // Eight pictures take twice as long to look through as four; fewer than four no less.
  EXPECT_FLOAT_EQ(high.SearchSeconds(8), 2 * high.reactionSeconds);
  EXPECT_FLOAT_EQ(high.SearchSeconds(2), high.reactionSeconds);
  // FromSkill clamps a value above one, whereas Parse refuses "1.5".
  EXPECT_EQ(SkillProfile::FromSkill(7).skill, 1.f);
}

}  // namespace
