// The frame figures --stats prints and F3 shows, from known frame times.
#include "platform/app/frame_stats.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Part = FrameStats::Part;

struct Case {
  const char* what;
  std::vector<double> seconds;
  // In milliseconds, while the times fed in are seconds.
  double medianMs, p99Ms;
};

// Longest first, so a figure that relied on the order of arrival would come out wrong.
std::vector<double> OneToHundredMilliseconds() {
  std::vector<double> out;
  for (int i = 100; i >= 1; --i) out.push_back(i / 1000.0);
  return out;
}

const Case kCases[] = {
    {"nothing measured", {}, 0, 0},
    {"a steady frame", std::vector<double>(500, 1.0 / 60), 16.667, 16.667},
    {"one to a hundred milliseconds, in any order", OneToHundredMilliseconds(), 50, 99},
    {"a rare long frame shows only in the 99th percentile",
     [] {
       // With two long frames among 101, the 99th percentile is the 100th in order, a long one.
       // With a single long frame among 100 it would be the 99th, still 0.4 ms.
       std::vector<double> v(99, 0.0004);
       v.push_back(0.25);
       v.push_back(0.25);
       return v;
     }(),
     0.4, 250},
    {"stages that did not run count as nothing", std::vector<double>(10, 0), 0, 0},
};

TEST(FrameStats, MedianAndNinetyNinthPercentileToWithinABin) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    FrameStats stats;
    for (double s : c.seconds) stats.Add(Part::Draw, s);
    FrameStats::Figure f = stats.figure(Part::Draw);
    // A bin is under 2 % wide and a figure is its middle.
    EXPECT_NEAR(f.medianMs, c.medianMs, c.medianMs * 0.01);
    // An expected 0 makes the tolerance 0 as well, so a part with no times or only zeros must give
    // exactly 0.
    EXPECT_NEAR(f.p99Ms, c.p99Ms, c.p99Ms * 0.01);
    EXPECT_EQ(stats.figure(Part::Update).medianMs, 0) << "another part's times stay apart";
  }
}

TEST(FrameStats, ReportNamesEveryPartTheFramesAndThePeakMemory) {
  FrameStats stats;
  // Times go to one part alone, yet the report must still list the others.
  for (int i = 0; i < 3; ++i) {
    stats.Add(Part::Present, 0.002);
    stats.CountFrame();
  }
  std::string report = stats.Report();
  for (const char* line : {"update: median", "layout: median", "draw: median", "present: median", "frame: median",
                           "frames run: 3\n", "peak memory: "})
    EXPECT_NE(report.find(line), std::string::npos) << line << " in\n" << report;
  EXPECT_GT(FrameStats::peakMemoryKilobytes(), 0);
}

}  // namespace
