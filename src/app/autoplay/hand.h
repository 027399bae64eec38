#pragma once
#include <functional>
#include <optional>

#include "platform/base/vec.h"
#include "platform/ui/pointer_event.h"

// The automatic player's finger. It waits out the player's reaction, presses at the point its
// target has at that moment, holds for a few hundredths of a second and lifts, posting each
// contact as a pointer event at a screen position, through the same sink the window's mouse
// and touches go to. A target gone by the time the finger would lift (a panel has opened over
// it) gets no click: the finger slides off the screen first. Time is game time, counted by Advance, so a seeded
// headless run taps on the same frames every time.
class Hand {
 public:
  using Sink = std::function<void(const PointerEvent&)>;
  // Where the target is now, in world units; nothing once it is gone or no longer to be tapped.
  using Aim = std::function<std::optional<Vec2>()>;

  static constexpr float kPressSeconds = 0.05f;
  // The finger stays off the glass this long after a tap, at least a frame, so that the game
  // shows what the tap did before the player looks again.
  static constexpr float kLiftSeconds = 0.02f;
  // The finger is a touch, as on a phone.
  static constexpr int kPointerId = 1;

  explicit Hand(Sink sink) : sink_(std::move(sink)) {}

  // A tap after `delay` seconds at wherever `aim` says the target is then. Replaces a tap that
  // is planned but not begun; a press under way is finished first.
  void TapAfter(float delay, Aim aim);
  // Nothing for `seconds`: the player watches.
  void Rest(float seconds);
  // Counts `seconds` of game time: begins a planned press, lifts a press that has lasted long
  // enough.
  void Advance(float seconds);

  // A tap is planned, a press is under way or the player rests.
  bool busy() const { return state_ != State::Idle; }
  // How many taps have been lifted so far.
  int taps() const { return taps_; }
  // How many planned taps found their target gone when the finger was to come down.
  int missed() const { return missed_; }

 private:
  enum class State { Idle, Waiting, Pressing, Resting };
  void Post(PointerEvent::Kind kind);

  Sink sink_;
  Aim aim_;
  State state_ = State::Idle;
  float left_ = 0;
  Vec2 at_;
  int taps_ = 0;
  int missed_ = 0;
};
