#include "platform/app/frame_stats.h"

#include <cmath>

#include <sys/resource.h>

#include "platform/system/log.h"

namespace {

constexpr double kLowestSeconds = 1e-7;
constexpr double kHighestSeconds = 10;

double BinWidth(int bins) { return std::log(kHighestSeconds / kLowestSeconds) / bins; }

}  // namespace

void FrameStats::Add(Part part, double seconds) {
  const auto p = static_cast<std::size_t>(part);
  int bin = 0;
  if (seconds > kLowestSeconds) bin = static_cast<int>(std::log(seconds / kLowestSeconds) / BinWidth(kBins));
  if (bin >= kBins) bin = kBins - 1;
  ++bins_[p][static_cast<std::size_t>(bin)];
  ++counts_[p];
}

double FrameStats::Quantile(const Histogram& bins, std::uint64_t count, double fraction) const {
  // The rank of the sample sought, counted from one, as the nearest-rank percentile has it.
  const auto rank = static_cast<std::uint64_t>(std::ceil(fraction * static_cast<double>(count)));
  std::uint64_t seen = 0;
  for (int bin = 0; bin < kBins; ++bin) {
    seen += bins[static_cast<std::size_t>(bin)];
    if (seen < rank) continue;
    // The first bin holds what is too short to tell from nothing (a stage that did not run);
    // of the others, the middle, on the logarithmic scale they are cut on.
    return bin == 0 ? 0 : kLowestSeconds * std::exp((bin + 0.5) * BinWidth(kBins));
  }
  return kHighestSeconds;
}

FrameStats::Figure FrameStats::figure(Part part) const {
  const auto p = static_cast<std::size_t>(part);
  if (counts_[p] == 0) return {};
  return {Quantile(bins_[p], counts_[p], 0.5) * 1000, Quantile(bins_[p], counts_[p], 0.99) * 1000};
}

long FrameStats::peakMemoryKilobytes() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return usage.ru_maxrss;  // kibibytes on Linux
}

const char* FrameStats::name(Part part) {
  switch (part) {
    case Part::Update: return "update";
    case Part::Layout: return "layout";
    case Part::Draw: return "draw";
    case Part::Present: return "present";
    case Part::Frame: return "frame";
  }
  return "";
}

std::string FrameStats::Report() const {
  // One figure a line, without columns to line up, so it reads the same in any font.
  std::string out;
  for (int i = 0; i < kParts; ++i) {
    const auto part = static_cast<Part>(i);
    const Figure f = figure(part);
    out += Log::Format("{0}: median {1:.3f} ms, p99 {2:.3f} ms\n", name(part), f.medianMs, f.p99Ms);
  }
  out += Log::Format("frames run: {0}\npeak memory: {1:.1f} MiB\n", frames_,
                     static_cast<double>(peakMemoryKilobytes()) / 1024);
  return out;
}
