/*
 * Plays keyed animations over a tree of parts and turns the resulting pose into quads. The service
 * calls Advance once per animation stage; it moves each track's clock, raises completions and then
 * rebuilds the pose, which BuildMeshes reads. Tracks point into the skeleton held by data_, so
 * replacing the skeleton clears them. Setting or clearing a track stamps it with the running pass,
 * which is how a change made by a handler escapes being advanced in that same pass.
 */
#include "platform/animation/skeletal_animation.h"

#include <algorithm>
#include <type_traits>

#include "platform/animation/skeletal_animation_service.h"
#include "platform/render/sprite.h"
#include "platform/scene/component_fields.h"
#include "platform/scene/engine.h"
#include "platform/system/log.h"

namespace {
// Frame steps that add up to an animation's length must end it on that frame, not one frame late
// because the float sum came out a hair short.
constexpr float kTimeSlack = 1e-5f;
// Far more than any effect layers; a track number beyond it is a mistake, not a request to grow.
constexpr int kMaxTracks = 16;
// Gives currentAnimation something lasting to return a reference to when a track is empty.
const std::string kNothing;

// The value of a channel at `time`: the first key's before it, the last key's after it.
template <class T>
void Sample(const std::vector<SkeletonData::Key<T>>& keys, float time, T& out) {
  // No keys leaves `out` as it was, so the setup pose or a lower track's value shows through.
  if (keys.empty()) return;
  // Finds the first key strictly later than `time`, so a time exactly on a key already takes that
  // key's value.
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const auto& k) { return t < k.time; });
  if (next == keys.begin()) {
    out = keys.front().value;
    return;
  }
  const SkeletonData::Key<T>& key = *(next - 1);
  // Pointers, such as sprites, cannot be blended; the last key reached holds until the next one.
  if constexpr (std::is_pointer_v<T>) {
    out = key.value;
  } else if (next == keys.end() || key.curve.step) {
    out = key.value;
  } else {
    // `next` is later than `time` and `key` is not, so the divisor is above zero. With keys of 10
    // at 1 s and 20 at 3 s, time 1.5 gives a fraction of 0.25; an ease that leaves it unchanged
    // yields 12.5.
    float u = ApplyEase(key.curve.ease, (time - key.time) / (next->time - key.time));
    out = key.value + (next->value - key.value) * u;
  }
}
}  // namespace

void SkeletalAnimation::Awake() {
  // The skeleton goes first: setting it clears the tracks, and SetAnimation looks the name up in
  // it.
  if (skeleton) SetSkeletonData(skeleton);
  if (!animation.empty()) SetAnimation(0, animation, loop);
}

void SkeletalAnimation::OnEnable() { sceneObject().engine().service<SkeletalAnimationService>().Add(*this); }

void SkeletalAnimation::OnDisable() {
  if (auto* service = sceneObject().engine().findService<SkeletalAnimationService>()) service->Remove(*this);
}

std::uint64_t SkeletalAnimation::runningPass() const {
  auto* service = sceneObject().engine().findService<SkeletalAnimationService>();
  return service ? service->runningPass() : 0;
}

void SkeletalAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  data_ = std::move(data);
  tracks_.clear();
  // One pose per part, in the same order, since UpdatePose and BuildMeshes index both lists alike.
  // Pointers got earlier from FindPartPose must not be kept across this.
  pose_.assign(data_ ? data_->parts().size() : 0, PartPose{});
  UpdatePose();
}

bool SkeletalAnimation::SetAnimation(int track, std::string_view name, bool loopIt) {
  if (track < 0 || track >= kMaxTracks) {
    Log::Error(Log::Format("SkeletalAnimation on {0}: no track {1} (0 to {2})", objectName(), track, kMaxTracks - 1));
    return false;
  }
  if (!data_) {
    Log::Error(Log::Format("SkeletalAnimation on {0}: no skeleton to play {1} on", objectName(), name));
    return false;
  }
  const SkeletonData::Animation* found = data_->FindAnimation(name);
  if (!found) {
    Log::Error(
        Log::Format("SkeletalAnimation on {0}: {1} has no animation \"{2}\"", objectName(), data_->fileName(), name));
    ClearTrack(track);
    return false;
  }
  // Growing for track 3 on an empty list also makes tracks 0 to 2, which stay idle without an
  // animation.
  if (tracks_.size() <= static_cast<std::size_t>(track)) tracks_.resize(track + 1);
  tracks_[track] = Track{.animation = found, .loop = loopIt, .touchedInPass = runningPass()};
  UpdatePose();
  return true;
}

void SkeletalAnimation::ClearTrack(int track) {
  if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size() || !tracks_[track].animation) return;
  // The entry is emptied rather than erased, so the other tracks keep their numbers. The stamp
  // tells AdvanceTrack that a handler touched it.
  tracks_[track] = Track{.touchedInPass = runningPass()};
  UpdatePose();
}

const std::string& SkeletalAnimation::currentAnimation(int track) const {
  if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size() || !tracks_[track].animation) return kNothing;
  return tracks_[track].animation->name;
}

float SkeletalAnimation::trackTime(int track) const {
  if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return 0;
  return tracks_[track].time;
}

void SkeletalAnimation::Advance(float seconds, std::uint64_t pass) {
  // By index, re-reading the size: a handler may set animations on other tracks.
  for (std::size_t i = 0; i < tracks_.size(); ++i) {
    AdvanceTrack(i, seconds, pass);
    // A completion handler may have destroyed this object; then neither the other tracks nor the
    // pose are worked on.
    if (!isAlive()) return;
  }
  UpdatePose();
}

void SkeletalAnimation::AdvanceTrack(std::size_t index, float seconds, std::uint64_t pass) {
  Track& t = tracks_[index];
  if (!t.animation || t.completed || t.touchedInPass == pass) return;
  // A handler may give the player another skeleton: keep this one while its name is in use.
  std::shared_ptr<const SkeletonData> keep = data_;
  const SkeletonData::Animation& played = *t.animation;
  t.time += seconds;
  // An animation of no length takes this branch even when looping, because the subtraction loop
  // below would never end for it.
  if (!t.loop || played.duration <= 0) {
    if (t.time + kTimeSlack < played.duration) return;
    // Time and flag are settled before the handler runs, so it sees the finished state and may
    // replace the track without being overwritten afterwards.
    t.time = played.duration;
    t.completed = true;
    onComplete_.Invoke(played.name);
    return;
  }
  // A long step can pass several ends: 0.4 s plus 0.7 s in a 0.5 s loop leaves 0.1 s and counts
  // two completions.
  int loopEnds = 0;
  while (t.time + kTimeSlack >= played.duration) {
    t.time -= played.duration;
    ++loopEnds;
  }
  // The slack can end a loop slightly early, which leaves a tiny negative time.
  t.time = std::max(t.time, 0.f);
  // `t` is not used from here on: handlers may grow the track list.
  for (int n = 0; n < loopEnds; ++n) {
    onComplete_.Invoke(played.name);
    // A handler that swapped the skeleton or set this track again cancels the remaining
    // completions of the old animation.
    bool replaced = index >= tracks_.size() || tracks_[index].touchedInPass == pass;
    if (!isAlive() || replaced) return;
  }
}

void SkeletalAnimation::UpdatePose() {
  if (!data_) return;
  const std::vector<SkeletonData::Part>& parts = data_->parts();
  // Starting over from the setup pose each time keeps values of a cleared or replaced animation
  // from lingering.
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const SkeletonData::Part& p = parts[i];
    PartPose& q = pose_[i];
    q.position = p.position;
    q.rotation = p.rotation;
    q.scale = p.scale;
    q.alpha = p.alpha;
    q.sprite = p.sprite;
  }
  // Tracks are applied in rising order, so a higher one overwrites the channels it keys; they are
  // not mixed.
  for (const Track& t : tracks_) {
    if (!t.animation) continue;
    for (const SkeletonData::Timeline& line : t.animation->timelines) {
      PartPose& q = pose_[line.part];
      Sample(line.position, t.time, q.position);
      Sample(line.rotation, t.time, q.rotation);
      Sample(line.scale, t.time, q.scale);
      Sample(line.alpha, t.time, q.alpha);
      Sample(line.sprite, t.time, q.sprite);
    }
  }
  // Parents come before their children in the list, so one pass places everything.
  for (std::size_t i = 0; i < parts.size(); ++i) {
    PartPose& q = pose_[i];
    Affine local = Affine::TRS(q.position, q.rotation, q.scale);
    int parent = parts[i].parent;
    q.world = parent >= 0 ? pose_[parent].world * local : local;
    // Alpha multiplies down the tree: a part at 0.5 under a parent at 0.5 is drawn at 0.25.
    q.worldAlpha = parent >= 0 ? pose_[parent].worldAlpha * q.alpha : q.alpha;
  }
  SetVerticesDirty();
}

const SkeletalAnimation::PartPose* SkeletalAnimation::FindPartPose(std::string_view part) const {
  int index = data_ ? data_->FindPart(part) : -1;
  return index >= 0 ? &pose_[index] : nullptr;
}

void SkeletalAnimation::BuildMeshes(MeshBuilder& out) const {
  if (!data_) return;
  // Draw order is its own list of part indices, apart from the parent-first order of the parts.
  for (int index : data_->drawOrder()) {
    const PartPose& q = pose_[index];
    if (!q.sprite || q.worldAlpha <= 0) continue;
    const SkeletonData::Part& part = data_->parts()[index];
    // Places the pivot at the part's origin: a 100 by 40 part with pivot 0.5, 0.5 starts at -50,
    // -20.
    Rect r{-part.pivot.x * part.size.x, -part.pivot.y * part.size.y, part.size.x, part.size.y};
    Color c = color;
    c.a *= q.worldAlpha;
    out.Begin(q.sprite, q.world).AddQuad(r, c);
  }
}

static const auto registered = ComponentRegistry::Define<SkeletalAnimation>("SkeletalAnimation")
                                   .field("color", &Graphic::color)
                                   .field("raycastTarget", &Graphic::raycastTarget)
                                   .field("skeleton", &SkeletalAnimation::skeleton)
                                   .field("animation", &SkeletalAnimation::animation)
                                   .field("loop", &SkeletalAnimation::loop);
