#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_journal.h"
#include "platform/audio/mix_bus.h"
#include "platform/base/vec.h"

class AudioClip;
struct _Mix_Music;

// The one sound output of the process, shared by every engine (the mixer underneath is global,
// and clips are decoded into its format before any engine needs to exist). It opens on first
// use: when the machine has no sound device it re-opens on SDL's dummy driver and the game goes
// on silently, and should even that fail, every call still works and plays nothing.
// Mixing channels start at `initialChannels` and double up to `maximumChannels`; past that a
// new one-shot takes the channel of the oldest one-shot, and a source the oldest sound of all,
// so a tile pop never cuts the music. A long looping clip (AudioClip::kStreamedSeconds) plays
// on the mixer's one music stream, decoded as it plays, while that stream is free; a second one
// meanwhile takes a channel like any other loop.
// Every channel is summed on a MixBus: looping sounds (the music) on the music bus, the rest on
// the effects bus, through a limiter, so that overlapping sounds never clip; the music stream
// plays at the music bus's gain and goes through the same limiter.
class AudioDevice {
 public:
  // A sound started on a channel, as an audio source keeps it.
  struct Voice {
    std::uint64_t id = 0;
    int channel = -1;
  };

  static constexpr int initialChannels = 16;
  static constexpr int maximumChannels = 64;

  static AudioDevice& instance();
  // The bus a sound of this kind plays on: a loop is music, everything else an effect.
  static MixBus::Bus BusFor(AudioJournal::Kind kind) {
    return kind == AudioJournal::Kind::Loop ? MixBus::Bus::Music : MixBus::Bus::Effects;
  }

  // Plays `clip` once at `volume` (0..1). The point is where the sound happens in the world; it
  // does not pan: on a phone's speaker panning across a portrait screen is barely heard, and in
  // headphones tile sounds jumping from ear to ear tire the player.
  static void PlayOneShot(const std::shared_ptr<AudioClip>& clip, Vec3 point, float volume = 1);

  // Opens the output if it is not open yet; false when there is none at all (not even dummy).
  bool Open();
  // Stops everything and lets the device go; the next use opens it again.
  void Close();
  // While held and not yet open, audio sources keep the sounds they are asked to play until it is
  // let go. A window holds it until its first frame is shown: where there is no sound card,
  // looking for one can take longer than all the rest of the start.
  void HoldOpening(bool held) { openingHeld_ = held; }
  bool openingHeld() const { return openingHeld_ && state_ == State::Closed; }
  bool isOpen() const { return state_ == State::Open; }
  // The SDL audio driver in use ("dummy" when no device opened, "silent" when SetSilent asked for
  // none), empty before opening.
  const std::string& driverName() const { return driver_; }
  int channelCount() const { return static_cast<int>(channels_.size()); }
  // Sounds playing now: the channels, counted from the mixer, and the music stream.
  int playingCount() const;

  // For audio sources: starts a sound, and follows, adjusts or stops it later. A voice that has
  // ended or whose channel was taken reads as not playing, and stopping it does nothing.
  Voice Play(const std::shared_ptr<AudioClip>& clip, AudioJournal::Kind kind, float volume);
  bool IsPlaying(Voice voice) const;
  void SetVolume(Voice voice, float volume);
  // The volume the mixer plays the voice at, 0 when it is not playing.
  float volume(Voice voice) const;
  void Stop(Voice voice);
  void StopAll();

  AudioJournal& journal() { return journal_; }

  // On, the output opens silent: no sound device and no mixer, and no clip is decoded, while
  // sounds are given channels, told in the journal and count as playing for their clip's length
  // in game time, as on a fixed step. For a run nobody hears (headless): the mixer, the decoders
  // it brings and its thread are about a tenth of such a run's memory. Changing it closes an
  // output open the other way, so the next sound opens the one asked for.
  void SetSilent(bool on);
  bool silent() const { return silent_; }

  // On, a sound counts as playing for its clip's length in game time (Time::time) from its
  // start, whatever the mixer's thread has played meanwhile: a run on a fixed step then picks
  // the same channels and cuts the same sounds at any speed. Off (a window on the real frame
  // time), the mixer is asked.
  void SetFollowsFrameTime(bool on) { followsFrameTime_ = on; }

 private:
  enum class State { Closed, Open, Unavailable };
  // What a channel was last given; it is free again once the mixer has finished it.
  struct Channel {
    std::uint64_t id = 0;
    std::shared_ptr<AudioClip> clip;
    AudioJournal::Kind kind = AudioJournal::Kind::OneShot;
    float volume = 0;
    double endsAt = 0;  // in game time; a loop never ends
  };

  // The voice of the music stream: not a channel of the mixer's.
  static constexpr int kStreamChannel = -2;

  AudioDevice() = default;
  ~AudioDevice();
  bool OpenMixer();
  void OpenDummy(bool subsystemUp);
  int FreeChannel(AudioJournal::Kind kind);
  void Halt(int channel);
  bool Sounding(int channel) const;
  Voice PlayStream(const std::shared_ptr<AudioClip>& clip, float volume);
  bool StreamSounding() const;
  // Stops the music stream, in the journal too when `told`.
  void StopStream(bool told);
  // Sends the channel's sound to the bus at its volume and the gain of its bus.
  void Route(int channel, AudioJournal::Kind kind, float volume);
  // The mixer's thread: a channel's block onto the bus, and the limited sum into the output.
  static void ChannelEffect(int channel, void* stream, int bytes, void* device);
  static void PostMix(void* device, unsigned char* stream, int bytes);

  std::vector<Channel> channels_;
  Channel stream_;  // the music stream's clip, as a channel would hold it
  _Mix_Music* music_ = nullptr;
  std::unique_ptr<MixBus> bus_;
  // Each channel's gain on the bus, written here and read on the mixer's thread.
  std::array<std::atomic<float>, maximumChannels> gains_{};
  AudioJournal journal_;
  std::string driver_;
  std::uint64_t lastId_ = 0;
  int cursor_ = 0;
  State state_ = State::Closed;
  bool initedSubsystem_ = false;
  bool followsFrameTime_ = false;
  bool openingHeld_ = false;
  bool silent_ = false;
};
