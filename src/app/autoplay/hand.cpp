#include "app/autoplay/hand.h"

namespace {
// Frame steps summed in floats fall a hair short of a wait they make up exactly (six sixtieths
// of a second against 0.1): the wait is over on the frame it is due.
constexpr float kDueSlack = 1e-4f;
// Where a finger that slides off the screen lifts: nothing is there to take it.
constexpr Vec2 kOffTheGlass{-100000, -100000};
}  // namespace

void Hand::TapAfter(float delay, Aim aim) {
  if (state_ == State::Pressing) return;
  aim_ = std::move(aim);
  state_ = State::Waiting;
  left_ = delay;
}

void Hand::Rest(float seconds) {
  if (state_ == State::Pressing) return;
  aim_ = nullptr;
  state_ = State::Resting;
  left_ = seconds;
}

void Hand::Post(PointerEvent::Kind kind) {
  if (sink_) sink_(PointerEvent{kind, at_, kPointerId});
}

void Hand::Advance(float seconds) {
  if (state_ == State::Idle) return;
  left_ -= seconds;
  if (left_ > kDueSlack) return;
  switch (state_) {
    case State::Waiting: {
      std::optional<Vec2> at = aim_ ? aim_() : std::nullopt;
      if (!at) {
        aim_ = nullptr;
        ++missed_;
        state_ = State::Idle;
        return;
      }
      at_ = *at;
      Post(PointerEvent::Kind::Down);
      state_ = State::Pressing;
      left_ = kPressSeconds;
      return;
    }
    case State::Pressing:
      // Something came up under the finger while it was down (a panel opening over the board):
      // it slides off before lifting, so that what came up takes no click.
      if (aim_ && !aim_()) {
        at_ = kOffTheGlass;
        Post(PointerEvent::Kind::Move);
      }
      aim_ = nullptr;
      Post(PointerEvent::Kind::Up);
      ++taps_;
      state_ = State::Resting;
      left_ = kLiftSeconds;
      return;
    case State::Resting:
    case State::Idle: state_ = State::Idle; return;
  }
}
