#include "platform/base/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace {

std::vector<int> Draw(int count, int min, int max) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(Random::Range(min, max));
  return values;
}

}  // namespace

TEST(Random, ASeedReplaysTheSameSequence) {
  Random::Seed(20240214);
  EXPECT_EQ(Random::seed(), 20240214u);
  // Worked out by a separate reference of the generator and range reduction: these numbers
  // must never change, or recorded runs stop replaying.
  EXPECT_EQ(Draw(10, 0, 100), (std::vector<int>{91, 46, 11, 97, 52, 6, 91, 99, 53, 6}));
  Random::Seed(20240214);
  const std::vector<int> first = Draw(50, -1000, 1000);
  Random::Seed(20240214);
  EXPECT_EQ(Draw(50, -1000, 1000), first);
  Random::Seed(20240215);
  EXPECT_NE(Draw(50, -1000, 1000), first);
}

TEST(Random, IntegerRangeExcludesItsUpperBound) {
  struct Case {
    int min, max;
    int low, high;  // every value from low to high appears, and no other
  };
  const Case cases[] = {
      {0, 1, 0, 0},
      {5, 5, 5, 5},  // empty range: the bound itself
      {-3, 3, -3, 2},
      {10, 5, 5, 9},  // reversed bounds are swapped
      {INT_MAX - 2, INT_MAX, INT_MAX - 2, INT_MAX - 1},
      {INT_MIN, INT_MIN + 3, INT_MIN, INT_MIN + 2},
  };
  Random::Seed(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
    const std::vector<int> values = Draw(400, c.min, c.max);
    const std::set<int> seen(values.begin(), values.end());
    EXPECT_EQ(*seen.begin(), c.low);
    EXPECT_EQ(*seen.rbegin(), c.high);
    EXPECT_EQ(static_cast<long long>(seen.size()), static_cast<long long>(c.high) - c.low + 1);
  }
  for (int value : Draw(1000, INT_MIN, INT_MAX)) EXPECT_NE(value, INT_MAX);
}

TEST(Random, IntegerRangeIsEven) {
  Random::Seed(99);
  int counts[3] = {};
  for (int i = 0; i < 30000; ++i) ++counts[Random::Range(0, 3)];
  for (int count : counts) EXPECT_NEAR(count, 10000, 400);
}

TEST(Random, FloatRangeIncludesBothBounds) {
  struct Case {
    float min, max;
  };
  const Case cases[] = {{0.f, 1.f}, {2.f, -2.f}, {1.5f, 1.5f}, {-1e6f, 1e6f}};
  Random::Seed(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
    const float low = std::min(c.min, c.max), high = std::max(c.min, c.max);
    double sum = 0;
    for (int i = 0; i < 2000; ++i) {
      const float value = Random::Range(c.min, c.max);
      EXPECT_GE(value, low);
      EXPECT_LE(value, high);
      sum += value;
    }
    EXPECT_NEAR(sum / 2000, (double(low) + high) / 2, (double(high) - low) * 0.05);
  }
  // Between two neighbouring floats, both must come up: the upper bound is reachable.
  const float next = std::nextafter(1.f, 2.f);
  std::set<float> seen;
  for (int i = 0; i < 100; ++i) seen.insert(Random::Range(1.f, next));
  EXPECT_EQ(seen, (std::set<float>{1.f, next}));
}
