#pragma once
#include <memory>
#include <string>

#include "platform/audio/audio_device.h"
#include "platform/scene/component.h"

class AudioClip;

// Plays a clip from a scene object: the music of a screen, a looping alarm, a jingle. It stops
// when it is disabled, its object deactivated or destroyed.
class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  // A template's resource path for the clip, looked up through AudioClip::resolver when the
  // source wakes (and again on Play while no clip is set).
  std::string clipPath;
  bool loop = false;
  // 0..1; changes reach a playing sound on the next frame, as do changes of mute.
  float volume = 1;
  // Silences the sound without stopping it, so unmuting the music resumes where it is.
  bool mute = false;
  // Plays each time the source becomes active and enabled.
  bool playOnAwake = false;

  // Starts the clip from the beginning, restarting it if it plays. Does nothing while the
  // source is inactive or disabled, or has no clip.
  void Play();
  void Stop();
  // A source played once reads false after its clip has ended. A sound waiting for the device
  // to open (AudioDevice::HoldOpening) reads as playing.
  bool isPlaying() const;
  // The sound it started last, for asking the device about it.
  AudioDevice::Voice voice() const { return voice_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  // A source made to play inside Awake may end before it was ever enabled.
  void OnDestroy() override;

 private:
  void ResolveClip();
  float effectiveVolume() const { return mute ? 0.f : volume; }

  AudioDevice::Voice voice_;
  // A path the resolver found nothing at, so that it is reported once.
  std::string missingPath_;
  float appliedVolume_ = 0;
  bool waitsForDevice_ = false;  // played while the device's opening was held
};
