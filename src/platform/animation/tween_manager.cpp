/*
 * Keeps every tween as a record in one pool and moves them all forward once per tween stage. Add
 * fills a record, RunStage reads the start value when the delay is over and writes a new value
 * each frame, and Finish or Free hands the slot back through a free list threaded through
 * `nextFree`. Callbacks run in the middle of these walks and may grow the pool, so a Record
 * reference must not be used after one has run.
 */
#include "platform/animation/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene/scene_object.h"
#include "platform/scene/time.h"
#include "platform/ui/fade_group.h"

namespace {
// Frame steps that add up to a tween's length must end it on that frame, not one frame late
// because the float sum came out a hair short.
constexpr float kTimeSlack = 1e-5f;

Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
}  // namespace

// One manager per engine; it needs nothing of the engine beyond the frame time.
TweenManager::TweenManager(Engine&) {}

TweenHandle TweenManager::Move(SceneObject& object, Vec3 worldTarget, float seconds) {
  return Add(object, Property::Position, worldTarget, seconds);
}

TweenHandle TweenManager::LocalMove(SceneObject& object, Vec3 localTarget, float seconds) {
  return Add(object, Property::LocalPosition, localTarget, seconds);
}

TweenHandle TweenManager::Scale(SceneObject& object, Vec3 localScale, float seconds) {
  return Add(object, Property::LocalScale, localScale, seconds);
}

TweenHandle TweenManager::Fade(FadeGroup& group, float alpha, float seconds) {
  // Alpha travels in x so that all properties share one Vec3 record; Read and Write ignore y and z
  // for it.
  return Add(group, Property::Alpha, {alpha, 0, 0}, seconds);
}

TweenHandle TweenManager::Punch(SceneObject& object, Vec3 peak, float seconds) {
  return Add(object, Property::LocalScale, peak, seconds, Motion::Punch);
}

TweenHandle TweenManager::Shake(SceneObject& object, Vec3 strength, float seconds, int swings) {
  // The count is stored in eight bits: without the upper limit, 300 would wrap to 44.
  return Add(object, Property::LocalPosition, strength, seconds, Motion::Shake, std::clamp(swings, 1, 255));
}

// Takes the most recently freed slot, or grows the pool when none is free. The generation is
// deliberately left as Free set it, and `from` stays stale until the tween starts.
TweenHandle TweenManager::Add(Object& target, Property property, Vec3 end, float seconds, Motion motion, int swings) {
  std::size_t slot;
  if (freeHead_ >= 0) {
    slot = static_cast<std::size_t>(freeHead_);
    freeHead_ = records_[slot].nextFree;
  } else {
    slot = records_.size();
    records_.emplace_back();
  }
  Record& r = records_[slot];
  r.target = &target;
  r.life = target.watch();
  r.to = end;
  r.delay = 0;
  r.duration = std::max(seconds, 0.f);
  r.elapsed = 0;
  r.serial = nextSerial_++;
  r.nextFree = -1;
  r.property = property;
  r.ease = Ease::Unset;
  r.motion = motion;
  r.swings = static_cast<std::uint8_t>(swings);
  r.active = true;
  r.started = false;
  ++activeCount_;
  return TweenHandle(this, static_cast<std::uint32_t>(slot), r.generation);
}

void TweenManager::Free(std::size_t slot) {
  Record& r = records_[slot];
  r.active = false;
  r.target = nullptr;
  r.life.reset();
  r.onComplete = nullptr;
  // Makes every handle to the ended tween stale before the slot can be reused.
  ++r.generation;
  r.nextFree = freeHead_;
  freeHead_ = static_cast<std::int32_t>(slot);
  --activeCount_;
}

void TweenManager::Finish(std::size_t slot) {
  Record& r = records_[slot];
  // Out and back ends where it began; one that never began leaves the value alone.
  if (r.motion == Motion::To) Write(r, r.to);
  else if (r.started) Write(r, r.from);
  // The callback is taken out first because Free clears it, and `r` may dangle once the callback
  // starts tweens.
  std::function<void()> callback = std::move(r.onComplete);
  Free(slot);
  if (callback) callback();
}

Vec3 TweenManager::Read(const Record& r) {
  switch (r.property) {
    case Property::Position: return static_cast<SceneObject*>(r.target)->transform.position();
    case Property::LocalPosition: return static_cast<SceneObject*>(r.target)->transform.localPosition();
    case Property::LocalScale: return static_cast<SceneObject*>(r.target)->transform.localScale;
    case Property::Alpha: return {static_cast<FadeGroup*>(r.target)->alpha, 0, 0};
  }
  return {};
}

void TweenManager::Write(const Record& r, Vec3 value) {
  switch (r.property) {
    case Property::Position: static_cast<SceneObject*>(r.target)->transform.SetPosition(value); break;
    case Property::LocalPosition: static_cast<SceneObject*>(r.target)->transform.SetLocalPosition(value); break;
    case Property::LocalScale: static_cast<SceneObject*>(r.target)->transform.localScale = value; break;
    case Property::Alpha: static_cast<FadeGroup*>(r.target)->alpha = value.x; break;
  }
}

// Only Motion::To uses the ease. A punch from scale 1 with peak 0.2 reads 1.2 at progress 0.5 and
// is back at 1 at the end. A shake of strength 10 with 3 swings peaks near 9.2 at progress 1/12,
// where the sine is 1 and the fading factor 11/12.
Vec3 TweenManager::ValueAt(const Record& r, float progress) {
  constexpr float pi = std::numbers::pi_v<float>;
  switch (r.motion) {
    case Motion::To: return Lerp(r.from, r.to, ApplyEase(r.ease, progress));
    case Motion::Punch: return r.from + r.to * std::sin(pi * progress);
    case Motion::Shake:
      return r.from + r.to * (std::sin(2 * pi * static_cast<float>(r.swings) * progress) * (1 - progress));
  }
  return r.from;
}

void TweenManager::RunStage(FrameStage stage) {
  if (stage != FrameStage::Tweens || activeCount_ == 0) return;
  const std::uint64_t madeBefore = nextSerial_;
  const float dt = Time::deltaTime;
  // By index: callbacks may start tweens and grow the pool while we walk it.
  for (std::size_t i = 0; i < records_.size(); ++i) {
    Record& r = records_[i];
    if (!r.active || r.serial >= madeBefore) continue;
    // `target` is a raw pointer, so this must come before anything reads or writes through it.
    if (r.life.expired()) {
      Free(i);
      continue;
    }
    r.elapsed += dt;
    // Time beyond the delay counts toward the run: with a delay of 0.5 and 0.6 elapsed, the tween
    // starts already 0.1 seconds in.
    float run = r.elapsed - r.delay;
    if (run < 0) continue;
    if (!r.started) {
      r.from = Read(r);
      r.started = true;
    }
    // A zero duration fails this test on the first running frame and goes straight to Finish, so
    // the division never sees zero.
    if (run + kTimeSlack < r.duration) {
      Write(r, ValueAt(r, run / r.duration));
      continue;
    }
    Finish(i);
  }
}

void TweenManager::Kill(const Object& target, bool complete) {
  const std::uint64_t madeBefore = nextSerial_;
  for (std::size_t i = 0; i < records_.size(); ++i) {
    // Fetched anew on each turn, since a callback run by End may have moved the records.
    const Record& r = records_[i];
    if (r.active && r.target == &target && r.serial < madeBefore) End(i, complete);
  }
}

void TweenManager::End(std::size_t slot, bool complete) {
  // A destroyed target is never written to and its callback is dropped, even when completing was
  // asked for.
  if (complete && !records_[slot].life.expired()) Finish(slot);
  else Free(slot);
}

bool TweenManager::IsTweening(const Object& target) const {
  if (activeCount_ == 0) return false;
  // A record whose target is gone stays active until the next pass frees it, hence the expiry
  // test.
  for (const Record& r : records_)
    if (r.active && r.target == &target && !r.life.expired()) return true;
  return false;
}

// The pointer holds only until the pool next grows, so callers use it at once and don't store it.
TweenManager::Record* TweenManager::Find(std::uint32_t slot, std::uint32_t generation) {
  if (slot >= records_.size()) return nullptr;
  Record& r = records_[slot];
  return r.active && r.generation == generation ? &r : nullptr;
}
