#include "platform/audio/audio_device.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <SDL.h>
#include <dlfcn.h>

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer_library.h"
#include "platform/scene/time.h"
#include "platform/system/log.h"

namespace {
// Phones mix at 44.1 or 48 kHz; asking for a fixed format (no allowed changes) lets SDL convert,
// so a clip decoded once stays valid across a close and re-open.
constexpr int kFrequency = 44100;
constexpr int kStereo = 2;
// About 23 ms of latency: short enough that a tap's click feels immediate.
constexpr int kBufferFrames = 1024;

int MixVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f); }

// The ALSA library writes its own lines to standard error when a card is missing ("ALSA lib
// confmisc.c: Cannot get card index"); the game tells the player in one line of its own. SDL
// loads the library by the same name, so the handler set here is the one it meets.
extern "C" void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietenAlsa() {
  static const bool done = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
    if (!alsa) return true;  // no ALSA on this system: nothing to quieten
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(&SilentAlsaError);
    return true;  // kept loaded, so that the handler stays in place
  }();
  (void)done;
}

const MixerLibrary& Mix() { return MixerLibrary::get(); }
}  // namespace

AudioDevice& AudioDevice::instance() {
  static AudioDevice device;
  return device;
}

AudioDevice::~AudioDevice() { Close(); }

void AudioDevice::PlayOneShot(const std::shared_ptr<AudioClip>& clip, Vec3, float volume) {
  instance().Play(clip, AudioJournal::Kind::OneShot, volume);
}

void AudioDevice::SetSilent(bool on) {
  if (on == silent_) return;
  Close();
  silent_ = on;
}

bool AudioDevice::Open() {
  if (state_ != State::Closed) return state_ == State::Open;
  if (silent_) {
    channels_.assign(initialChannels, Channel{});
    cursor_ = 0;
    driver_ = "silent";
    state_ = State::Open;
    return true;
  }
  std::string missing;
  if (!MixerLibrary::Load(missing)) {
    Log::Error(Log::Format("Audio: no sound mixer ({0}); the game plays silently", missing));
    driver_ = "none";
    state_ = State::Unavailable;
    return false;
  }
  QuietenAlsa();
  initedSubsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (initedSubsystem_ && OpenMixer()) return true;
  // An error line, so that it is told whatever the log's switch says.
  Log::Error(Log::Format("Audio: no sound device ({0}); the game plays silently", SDL_GetError()));
  OpenDummy(initedSubsystem_);
  if (initedSubsystem_ && OpenMixer()) return true;
  Log::Info(Log::Format("Audio: the silent output failed too ({0}); sounds are skipped", SDL_GetError()));
  if (initedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  initedSubsystem_ = false;
  driver_ = "none";
  state_ = State::Unavailable;
  return false;
}

void AudioDevice::OpenDummy(bool subsystemUp) {
  if (subsystemUp) {
    // The subsystem may be shared with other code; swapping its driver keeps the count right.
    if (SDL_AudioInit("dummy") != 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      initedSubsystem_ = false;
    }
    return;
  }
  // No driver would start (the one named in the environment, or any found): name dummy for this init.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  initedSubsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  // Without the reset, an Open after a Close would be held to the dummy driver.
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

bool AudioDevice::OpenMixer() {
  Mix().Init(MIX_INIT_OGG);
  if (Mix().OpenAudioDevice(kFrequency, AUDIO_S16SYS, kStereo, kBufferFrames, nullptr, 0) != 0) {
    Mix().Quit();
    return false;
  }
  channels_.assign(Mix().AllocateChannels(initialChannels), Channel{});
  bus_ = std::make_unique<MixBus>(kFrequency, maximumChannels);
  Mix().SetPostMix(&AudioDevice::PostMix, this);
  cursor_ = 0;
  const char* driver = SDL_GetCurrentAudioDriver();
  driver_ = driver ? driver : "";
  state_ = State::Open;
  return true;
}

void AudioDevice::Close() {
  if (state_ == State::Open && silent_) {
    channels_.clear();
    stream_ = Channel{};
  } else if (state_ == State::Open) {
    StopStream(false);
    Mix().HaltChannel(-1);
    Mix().SetPostMix(nullptr, nullptr);
    channels_.clear();
    Mix().CloseAudio();
    bus_.reset();
    Mix().Quit();
  }
  if (initedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  initedSubsystem_ = false;
  driver_.clear();
  state_ = State::Closed;
}

int AudioDevice::playingCount() const {
  if (!isOpen()) return 0;
  if (!followsFrameTime_ && !silent_) return Mix().Playing(-1) + StreamSounding();
  int count = StreamSounding();
  for (int channel = 0; channel < channelCount(); ++channel) count += Sounding(channel);
  return count;
}

bool AudioDevice::Sounding(int channel) const {
  if (!followsFrameTime_ && !silent_) return Mix().Playing(channel);
  const Channel& c = channels_[channel];
  return c.clip && Time::time < c.endsAt;
}

AudioDevice::Voice AudioDevice::Play(const std::shared_ptr<AudioClip>& clip, AudioJournal::Kind kind, float volume) {
  if (!clip) return {};
  volume = std::clamp(volume, 0.f, 1.f);
  if (kind == AudioJournal::Kind::Loop && clip->streamable() && !stream_.clip && Open()) {
    if (Voice voice = PlayStream(clip, volume); voice.id) return voice;
  }
  // Choosing the channel may cut an older sound: its stop goes in the journal first.
  int channel = Open() && (silent_ || clip->chunk()) ? FreeChannel(kind) : -1;
  journal_.Record(AudioJournal::Event::Started, kind, clip->name(), volume);
  if (channel < 0) return {};
  if (!silent_) {
    Mix().Volume(channel, MixVolume(volume));
    Route(channel, kind, volume);
    if (Mix().PlayChannel(channel, clip->chunk_, kind == AudioJournal::Kind::Loop ? -1 : 0) < 0) return {};
  }
  Channel& c = channels_[channel];
  c.id = ++lastId_;
  c.clip = clip;
  c.kind = kind;
  c.volume = volume;
  c.endsAt = kind == AudioJournal::Kind::Loop ? std::numeric_limits<double>::infinity() : Time::time + clip->length();
  return {c.id, channel};
}

AudioDevice::Voice AudioDevice::PlayStream(const std::shared_ptr<AudioClip>& clip, float volume) {
  if (silent_) {
    journal_.Record(AudioJournal::Event::Started, AudioJournal::Kind::Loop, clip->name(), volume);
    stream_ = {++lastId_, clip, AudioJournal::Kind::Loop, volume, std::numeric_limits<double>::infinity()};
    return {stream_.id, kStreamChannel};
  }
  Mix_Music* music = clip->OpenStream();
  if (!music) return {};
  // The stream is mixed before the channels and reaches the limiter with them, on the music bus.
  Mix().VolumeMusic(MixVolume(volume * MixBus::musicGain));
  if (Mix().PlayMusic(music, -1) != 0) {
    Mix().FreeMusic(music);
    return {};
  }
  journal_.Record(AudioJournal::Event::Started, AudioJournal::Kind::Loop, clip->name(), volume);
  music_ = music;
  stream_ = {++lastId_, clip, AudioJournal::Kind::Loop, volume, std::numeric_limits<double>::infinity()};
  return {stream_.id, kStreamChannel};
}

bool AudioDevice::StreamSounding() const {
  if (silent_) return isOpen() && stream_.clip;
  return isOpen() && music_ && (followsFrameTime_ || Mix().PlayingMusic());
}

void AudioDevice::StopStream(bool told) {
  if (!music_ && !stream_.clip) return;
  if (told && StreamSounding())
    journal_.Record(AudioJournal::Event::Stopped, stream_.kind, stream_.clip->name(), stream_.volume);
  if (music_) {
    Mix().HaltMusic();
    Mix().FreeMusic(music_);
  }
  music_ = nullptr;
  stream_ = Channel{};
}

int AudioDevice::FreeChannel(AudioJournal::Kind kind) {
  // Start the search after the last channel handed out: the ones before it are likely busy.
  int count = channelCount();
  for (int i = 0; i < count; ++i) {
    int channel = (cursor_ + i) % count;
    if (!Sounding(channel)) {
      cursor_ = (channel + 1) % count;
      return channel;
    }
  }
  if (count < maximumChannels) {
    int grown = std::min(count * 2, maximumChannels);
    if (silent_ || Mix().AllocateChannels(grown) == grown) {
      channels_.resize(grown);
      cursor_ = count + 1;
      return count;
    }
  }
  int oldest = -1;
  for (int channel = 0; channel < count; ++channel) {
    if (kind == AudioJournal::Kind::OneShot && channels_[channel].kind != AudioJournal::Kind::OneShot) continue;
    if (oldest < 0 || channels_[channel].id < channels_[oldest].id) oldest = channel;
  }
  if (oldest >= 0) Halt(oldest);
  return oldest;
}

void AudioDevice::Halt(int channel) {
  Channel& c = channels_[channel];
  if (c.clip && Sounding(channel)) journal_.Record(AudioJournal::Event::Stopped, c.kind, c.clip->name(), c.volume);
  if (!silent_) Mix().HaltChannel(channel);
  c = Channel{};
}

bool AudioDevice::IsPlaying(Voice voice) const {
  if (voice.channel == kStreamChannel) return voice.id == stream_.id && StreamSounding();
  return isOpen() && voice.channel >= 0 && voice.channel < channelCount() && channels_[voice.channel].id == voice.id &&
         Sounding(voice.channel);
}

void AudioDevice::SetVolume(Voice voice, float volume) {
  if (!IsPlaying(voice)) return;
  volume = std::clamp(volume, 0.f, 1.f);
  if (voice.channel == kStreamChannel) {
    stream_.volume = volume;
    if (!silent_) Mix().VolumeMusic(MixVolume(volume * MixBus::musicGain));
    return;
  }
  Channel& c = channels_[voice.channel];
  c.volume = volume;
  if (silent_) return;
  Mix().Volume(voice.channel, MixVolume(volume));
  gains_[voice.channel].store(c.volume * MixBus::Gain(BusFor(c.kind)));
}

float AudioDevice::volume(Voice voice) const {
  if (!IsPlaying(voice)) return 0.f;
  if (voice.channel == kStreamChannel) return stream_.volume;
  // In the mixer's steps, as the mixer would give it back.
  const int steps = silent_ ? MixVolume(channels_[voice.channel].volume) : Mix().Volume(voice.channel, -1);
  return float(steps) / MIX_MAX_VOLUME;
}

void AudioDevice::Stop(Voice voice) {
  if (!IsPlaying(voice)) return;
  if (voice.channel == kStreamChannel) StopStream(true);
  else Halt(voice.channel);
}

void AudioDevice::StopAll() {
  StopStream(true);
  for (int channel = 0; channel < channelCount(); ++channel)
    if (Sounding(channel)) Halt(channel);
}

void AudioDevice::Route(int channel, AudioJournal::Kind kind, float volume) {
  gains_[channel].store(volume * MixBus::Gain(BusFor(kind)));
  // The mixer drops a channel's effects whenever its sound ends, also when a new sound is
  // started over a tail still playing (a channel free in game time may still be sounding). So
  // the tail ends first, and the new sound is on the bus from its first block.
  if (Mix().Playing(channel)) Mix().HaltChannel(channel);
  Mix().UnregisterAllEffects(channel);
  Mix().RegisterEffect(channel, &AudioDevice::ChannelEffect, nullptr, this);
}

void AudioDevice::ChannelEffect(int channel, void* stream, int bytes, void* device) {
  auto& self = *static_cast<AudioDevice*>(device);
  if (!self.bus_ || channel < 0 || channel >= maximumChannels) return;
  self.bus_->Add(channel, static_cast<const std::int16_t*>(stream), bytes / 2, self.gains_[channel].load());
  // The mixer would add this block in 16 bits, saturating; the bus has it now.
  std::memset(stream, 0, static_cast<std::size_t>(bytes));
}

void AudioDevice::PostMix(void* device, unsigned char* stream, int bytes) {
  auto& self = *static_cast<AudioDevice*>(device);
  if (self.bus_) self.bus_->Render(reinterpret_cast<std::int16_t*>(stream), bytes / 2);
}
