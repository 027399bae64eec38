#include "platform/app/frame_limiter.h"

#include <chrono>
#include <thread>

namespace {

// A sleep on Linux wakes up to about this late (the timer slack and the scheduler); the rest of
// the wait is spun so the beat holds without spinning the whole frame.
constexpr double kSpinSeconds = 0.0002;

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
  const double now = SteadySeconds();
  const double wait = WaitBefore(now);
  if (wait <= 0) return;
  const double until = now + wait;
  if (wait > kSpinSeconds) std::this_thread::sleep_for(std::chrono::duration<double>(wait - kSpinSeconds));
  while (SteadySeconds() < until) std::this_thread::yield();
}
