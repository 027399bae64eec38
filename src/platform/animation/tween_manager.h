#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/animation/tween_handle.h"
#include "platform/base/ease.h"
#include "platform/base/vec.h"
#include "platform/scene/engine_service.h"

class Engine;
class FadeGroup;
class Object;
class SceneObject;

// Runs the engine's tweens at the tween stage of the frame, with Time::deltaTime. The records
// sit in one flat pool whose freed slots are reused, so once the pool has grown to the busiest
// moment of the game a frame allocates nothing; a completion callback is stored once, when it
// is set. Game code goes through the Tween façade.
class TweenManager final : public EngineService {
 public:
  explicit TweenManager(Engine& engine);

  // To a world position.
  TweenHandle Move(SceneObject& object, Vec3 worldTarget, float seconds);
  // To a position in the parent's units.
  TweenHandle LocalMove(SceneObject& object, Vec3 localTarget, float seconds);
  TweenHandle Scale(SceneObject& object, Vec3 localScale, float seconds);
  TweenHandle Fade(FadeGroup& group, float alpha, float seconds);
  // Out and back to where they started (see Tween::Punch and Tween::Shake).
  TweenHandle Punch(SceneObject& object, Vec3 peak, float seconds);
  TweenHandle Shake(SceneObject& object, Vec3 strength, float seconds, int swings);
  // Ends the tweens that `target` has now. Without `complete` they stay where they are and no
  // callback runs; with it they jump to their end values and their callbacks run. Tweens that
  // those callbacks start are left running.
  void Kill(const Object& target, bool complete);
  // True while `target` has a tween running or waiting out its delay.
  bool IsTweening(const Object& target) const;
  std::size_t activeCount() const { return activeCount_; }

  void RunStage(FrameStage stage) override;

 private:
  friend class TweenHandle;
  enum class Property : std::uint8_t { Position, LocalPosition, LocalScale, Alpha };
  // How the value goes: from its start to `to`; or out by `to` and back to its start, once
  // (a punch) or in `swings` dying swings to either side (a shake).
  enum class Motion : std::uint8_t { To, Punch, Shake };
  // What a frame reads comes first, within one cache line; the callback sits at the end.
  struct Record {
    Object* target = nullptr;
    std::weak_ptr<void> life;
    Vec3 from, to;
    float delay = 0, duration = 0, elapsed = 0;
    Property property = Property::Position;
    Ease ease = Ease::Unset;
    Motion motion = Motion::To;
    std::uint8_t swings = 0;
    bool active = false;
    bool started = false;
    // Tweens made after a pass began are left out of it: a tween started by a callback begins
    // on the next frame, and a kill never ends the tweens its own callbacks started.
    std::uint64_t serial = 0;
    std::uint32_t generation = 0;
    std::int32_t nextFree = -1;
    std::function<void()> onComplete;
  };

  TweenHandle Add(Object& target, Property property, Vec3 end, float seconds, Motion motion = Motion::To,
                  int swings = 0);
  Record* Find(std::uint32_t slot, std::uint32_t generation);
  static Vec3 Read(const Record& r);
  static Vec3 ValueAt(const Record& r, float progress);
  // Ends one tween as Kill does.
  void End(std::size_t slot, bool complete);
  static void Write(const Record& r, Vec3 value);
  // Sets the end value, frees the slot, then runs the callback: the pool may grow under it.
  void Finish(std::size_t slot);
  void Free(std::size_t slot);

  std::vector<Record> records_;
  std::int32_t freeHead_ = -1;
  std::size_t activeCount_ = 0;
  std::uint64_t nextSerial_ = 1;
};
