#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/affine.h"
#include "platform/base/listener_list.h"
#include "platform/resources/skeleton_data.h"
#include "platform/ui/graphic.h"

// A graphic that plays a skeleton's animations: a burst of light, a figure hopping about.
// Animations play on numbered tracks (track 0 is the usual one); a higher track's keys override
// a lower one's, and channels no track keys keep the setup pose. The skeleton's origin is the
// object's pivot, in the object's local units.
//
// Completion: a non-looping animation completes once, on the frame it reaches its end, and then
// holds its last pose (it stays the track's current animation until replaced or cleared). A
// looping one completes at every loop end and goes on playing. An animation replaced or cleared
// before its end never completes. Handlers may hide or destroy the object or set animations; an
// animation set while the animation stage runs starts advancing on the next frame.
class SkeletalAnimation : public Graphic {
 public:
  // Is given the name of the animation that completed.
  using CompleteHandler = std::function<void(const std::string& animation)>;

  // Template fields, read on Awake: the animation file ("skeleton": "Anim/blast"), and what
  // track 0 then plays.
  std::shared_ptr<const SkeletonData> skeleton;
  std::string animation;
  bool loop = false;

  // Plays another skeleton from its setup pose; every track is cleared.
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
  const std::shared_ptr<const SkeletonData>& skeletonData() const { return data_; }

  // Replaces what `track` plays, from its start. An unknown name logs one error line and leaves
  // the track empty.
  bool SetAnimation(int track, std::string_view name, bool loop);
  void ClearTrack(int track);
  // Empty when the track plays nothing.
  const std::string& currentAnimation(int track = 0) const;
  // Seconds into the track's animation (within the loop for a looping one).
  float trackTime(int track = 0) const;

  // Handlers run in the order they were added; safe to add or remove from inside one.
  ListenerHandle AddCompleteHandler(CompleteHandler handler) { return onComplete_.Add(std::move(handler)); }
  bool RemoveCompleteHandler(ListenerHandle handle) { return onComplete_.Remove(handle); }

  // Where a part is in the current pose.
  struct PartPose {
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};
    float alpha = 1;
    const Sprite* sprite = nullptr;
    Affine world;          // from the part's units to the object's local units
    float worldAlpha = 1;  // alpha times the alphas of the parts above it
  };
  // Null when the skeleton has no such part.
  const PartPose* FindPartPose(std::string_view part) const;

  // One mesh per visible part, in draw order, textured with the part's sprite.
  void BuildMeshes(MeshBuilder& out) const override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class SkeletalAnimationService;
  struct Track {
    const SkeletonData::Animation* animation = nullptr;
    float time = 0;
    bool loop = false;
    bool completed = false;
    // The animation stage pass during which the track was set or cleared, which must then leave
    // it alone; 0 when that happened outside the stage.
    std::uint64_t touchedInPass = 0;
  };

  // Advances every track by `seconds` in animation stage pass `pass`, raising completions, then
  // works out the pose.
  void Advance(float seconds, std::uint64_t pass);
  void AdvanceTrack(std::size_t index, float seconds, std::uint64_t pass);
  std::uint64_t runningPass() const;
  void UpdatePose();

  std::shared_ptr<const SkeletonData> data_;
  std::vector<Track> tracks_;
  std::vector<PartPose> pose_;
  ListenerList<void(const std::string&)> onComplete_;
};
