// The limiter's beat, read from its schedule rather than from the clock: how long each frame of a
// loop is held back, for loops faster than the display, slower, and late now and then.
#include "platform/app/frame_limiter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case {
  const char* what;
  double rate;
  std::vector<double> frameStarts;  // when the loop asks, in seconds
  std::vector<double> waits;        // what it is told to wait
};

constexpr double k60 = 1.0 / 60;

const Case kCases[] = {
    {"the first frame never waits", 60, {5.0}, {0}},
    // The third frame asks 3 ms after its due time, however late its wait woke up: the beat
    // counts from the due times, so a sleep that overshoots does not slow the loop down.
    {"a fast loop waits out the rest of each period", 60, {0, 0.002, k60 + 0.003}, {0, k60 - 0.002, k60 - 0.003}},
    {"a late frame starts a new beat instead of a burst",
     60,
     {0, 0.05, 0.051, 0.05 + k60 + 0.001},
     {0, 0, k60 - 0.001, k60 - 0.001}},
    {"an unknown rate is held at 60", 0, {0, 0.001}, {0, k60 - 0.001}},
    {"a faster display gets a shorter period", 144, {0, 0.001}, {0, 1.0 / 144 - 0.001}},
};

TEST(FrameLimiter, HoldsTheDisplaysBeat) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    FrameLimiter limiter(c.rate);
    // The loop takes each wait it is told before its next frame, as Wait() does.
    for (std::size_t i = 0; i < c.frameStarts.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(limiter.WaitBefore(c.frameStarts[i]), c.waits[i], 1e-9);
    }
  }
}

}  // namespace
