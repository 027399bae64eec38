#pragma once
#include <array>
#include <cstdint>
#include <string>

// The figures --stats prints and F3 shows: how long the parts of a frame took (the game's
// update, the layout, the drawing, the present, and the whole frame from one start to the
// next), each as its median and 99th percentile over the run, the frames run and the peak
// memory. Times go into a fixed histogram of logarithmic bins, about 1.8 % wide from 0.1 µs to
// 10 s, so that a run of any length is kept in a few kilobytes, allocated once, and a figure
// is read without sorting anything.
class FrameStats {
 public:
  enum class Part { Update, Layout, Draw, Present, Frame };
  static constexpr int kParts = 5;

  struct Figure {
    double medianMs = 0, p99Ms = 0;
  };

  // Adds one frame's time of `part`, in seconds.
  void Add(Part part, double seconds);
  // Counts a frame run.
  void CountFrame() { ++frames_; }

  // The part's median and 99th percentile, in milliseconds, to within a bin; zero before any
  // time was added, and for times under 0.1 µs.
  Figure figure(Part part) const;
  std::int64_t frames() const { return frames_; }
  // The process's largest resident size so far, in kibibytes (0 where the system does not say).
  static long peakMemoryKilobytes();

  // The figures as lines of text, one a part, then the frames and the peak memory, for standard
  // error at exit and for the window's overlay.
  std::string Report() const;
  static const char* name(Part part);

 private:
  static constexpr int kBins = 1024;
  using Histogram = std::array<std::uint32_t, kBins>;
  double Quantile(const Histogram& bins, std::uint64_t count, double fraction) const;

  std::array<Histogram, kParts> bins_{};
  std::array<std::uint64_t, kParts> counts_{};
  std::int64_t frames_ = 0;
};
