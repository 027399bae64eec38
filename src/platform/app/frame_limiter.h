#pragma once

// Holds a real-time frame loop to the display's refresh rate whether or not the driver waits
// for the vertical blank: a window whose frames are not shown (nothing changed, or vsync
// ignored by the driver) would otherwise run as fast as the processor allows and heat the
// phone for frames nobody sees. Frames are due on a fixed beat, one period after the last
// due time rather than after the last frame, so that a beat locked to a vsync'd present stays
// in step; a frame that comes late starts a new beat instead of running the missed ones in a
// burst.
class FrameLimiter {
 public:
  // `framesPerSecond` at or below zero means the display did not say: 60.
  explicit FrameLimiter(double framesPerSecond = 0) { SetRate(framesPerSecond); }

  void SetRate(double framesPerSecond);
  double period() const { return period_; }

  // How long to wait, in seconds, at `now` (seconds on any steady clock) before the next frame
  // may start; the beat moves on as if that wait was made. The first frame never waits.
  double WaitBefore(double now);
  // Sleeps until the next frame may start, with the calling thread's timer slack made small
  // the first time so that the sleep wakes close to its time.
  void Wait();

 private:
  static constexpr double kDefaultRate = 60;
  double period_ = 1 / kDefaultRate;
  double due_ = 0;
  bool started_ = false;
  bool slackSet_ = false;
};
