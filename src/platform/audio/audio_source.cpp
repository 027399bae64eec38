/*
 * Turns a component's clip, loop, volume and mute into one voice on the shared AudioDevice. Play
 * starts the voice, Update passes on later volume changes, and Stop ends it. While the device's
 * opening is held, Play only sets a flag, which Update later turns into a real start.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_clip.h"
#include "platform/scene/component_fields.h"
#include "platform/system/log.h"

void AudioSource::Awake() { ResolveClip(); }

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Update() {
  // Play reads the fields afresh, so changes made during the wait count, and sets appliedVolume_
  // itself.
  if (waitsForDevice_ && !AudioDevice::instance().openingHeld()) return Play();
  float wanted = effectiveVolume();
  if (wanted == appliedVolume_) return;
  AudioDevice::instance().SetVolume(voice_, wanted);
  appliedVolume_ = wanted;
}

void AudioSource::ResolveClip() {
  // The last path that failed is skipped until clipPath changes; without a resolver nothing is
  // marked missing, so a later Play can still find it.
  if (clip || clipPath.empty() || clipPath == missingPath_ || !AudioClip::resolver) return;
  clip = AudioClip::resolver(clipPath);
  if (clip) return;
  missingPath_ = clipPath;
  Log::Warning(Log::Format("AudioSource on {0}: no audio clip at {1}", objectName(), clipPath));
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) return;
  ResolveClip();
  if (!clip) return;
  AudioDevice& device = AudioDevice::instance();
  waitsForDevice_ = device.openingHeld();
  if (waitsForDevice_) return;
  // Must precede the new voice_, or this source could no longer stop the old sound.
  device.Stop(voice_);
  appliedVolume_ = effectiveVolume();
  voice_ = device.Play(clip, loop ? AudioJournal::Kind::Loop : AudioJournal::Kind::Once, appliedVolume_);
}

void AudioSource::Stop() {
  // Otherwise Update would still start a waiting sound.
  waitsForDevice_ = false;
  AudioDevice::instance().Stop(voice_);
  voice_ = {};
}

bool AudioSource::isPlaying() const { return waitsForDevice_ || AudioDevice::instance().IsPlaying(voice_); }

static const auto registered = ComponentRegistry::Define<AudioSource>("AudioSource")
                                   .field("clipPath", &AudioSource::clipPath)
                                   .field("loop", &AudioSource::loop)
                                   .field("volume", &AudioSource::volume)
                                   .field("mute", &AudioSource::mute)
                                   .field("playOnAwake", &AudioSource::playOnAwake)
                                   .op("Play", &AudioSource::Play)
                                   .op("Stop", &AudioSource::Stop);
