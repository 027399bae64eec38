#include "app/autoplay/hand.h"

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
  if (left_ > 0) return;
  switch (state_) {
    case State::Waiting: {
      std::optional<Vec2> at = aim_ ? aim_() : std::nullopt;
      aim_ = nullptr;
      if (!at) {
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
      Post(PointerEvent::Kind::Up);
      ++taps_;
      state_ = State::Resting;
      left_ = kLiftSeconds;
      return;
    case State::Resting:
    case State::Idle: state_ = State::Idle; return;
  }
}
