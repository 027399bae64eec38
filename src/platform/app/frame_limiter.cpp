#include "platform/app/frame_limiter.h"

#include <chrono>
#include <thread>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace {

// How late the system may wake a sleep to gather timers, in ns. Its default (50 µs) makes a
// frame's sleep wake a tenth of a millisecond late; 1 µs halves that. Either is far inside a
// frame, and the beat counts from the due times, so lateness never adds up.
constexpr unsigned long kTimerSlackNs = 1000;

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void FrameLimiter::SetRate(double framesPerSecond) {
  period_ = 1 / (framesPerSecond > 0 ? framesPerSecond : kDefaultRate);
}

double FrameLimiter::WaitBefore(double now) {
  const double next = due_ + period_;
  if (!started_ || now >= next) {
    // The first frame, or one that came late: the beat starts again from here.
    started_ = true;
    due_ = now;
    return 0;
  }
  due_ = next;
  return next - now;
}

void FrameLimiter::Wait() {
#if defined(__linux__)
  if (!slackSet_) prctl(PR_SET_TIMERSLACK, kTimerSlackNs);
#endif
  slackSet_ = true;
  const double wait = WaitBefore(SteadySeconds());
  // Slept whole: spinning over the end of the wait held the processor every frame for a beat
  // that lands some 50 µs sooner, which nobody sees.
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}
