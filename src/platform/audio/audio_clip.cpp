#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include <SDL.h>

#include "platform/audio/audio_device.h"
#include "platform/audio/mixer_library.h"
#include "platform/audio/sound_file_header.h"
#include "platform/system/log.h"

AudioClip::~AudioClip() {
  if (chunk_) MixerLibrary::get().FreeChunk(chunk_);
}

namespace {
// Read in one go at the file's size: a character iterator takes a millisecond a megabyte.
bool ReadFile(const std::filesystem::path& file, std::vector<unsigned char>& bytes) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return false;
  bytes.resize(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)));
  in.seekg(0);
  return bool(in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())));
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file, std::string name) {
  std::vector<unsigned char> bytes;
  if (!ReadFile(file, bytes)) return nullptr;
  std::shared_ptr<AudioClip> clip = FromBytes(std::move(bytes), std::move(name), file.string());
  // A silent output never plays the samples: the file is read again should it ever need them.
  if (clip && AudioDevice::instance().silent()) {
    std::vector<unsigned char>().swap(clip->bytes_);
    clip->file_ = file;
  }
  return clip;
}

bool AudioClip::HasBytes() {
  if (!bytes_.empty() || file_.empty()) return !bytes_.empty();
  if (!ReadFile(file_, bytes_)) bytes_.clear();
  file_.clear();
  return !bytes_.empty();
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::vector<unsigned char> bytes, std::string name,
                                                std::string origin) {
  std::string why;
  std::optional<SoundFileHeader> header = SoundFileHeader::Read(bytes, why);
  if (!header) {
    Log::Error(Log::Format("{0}: {1}", origin, why));
    return nullptr;
  }
  // Opened now, so that a missing sound card is told at start-up rather than at the first tap
  // (or, while a window shows its first frame, as soon as that is shown).
  if (!AudioDevice::instance().openingHeld()) AudioDevice::instance().Open();
  auto clip = std::make_shared<AudioClip>();
  clip->bytes_ = std::move(bytes);
  clip->name_ = std::move(name);
  clip->origin_ = std::move(origin);
  clip->length_ = header->seconds;
  clip->format_ = header->format;
  return clip;
}

namespace {
// Samples of the mixer's format, grown as the converter hands them over.
struct Converted {
  Uint8* bytes = nullptr;
  std::size_t size = 0, capacity = 0;

  bool Drain(SDL_AudioStream* stream) {
    for (int ready; (ready = SDL_AudioStreamAvailable(stream)) > 0;) {
      if (size + std::size_t(ready) > capacity) {
        std::size_t grown = std::max(capacity * 2, size + std::size_t(ready));
        auto* moved = static_cast<Uint8*>(SDL_realloc(bytes, grown));
        if (!moved) return false;
        bytes = moved, capacity = grown;
      }
      int got = SDL_AudioStreamGet(stream, bytes + size, ready);
      if (got <= 0) return got == 0;
      size += std::size_t(got);
    }
    return true;
  }
};

// A WAV converted piece by piece into exactly the samples the mixer plays. The mixer's own
// loader converts the whole file at once into a buffer sized for the worst case of its
// resampler, about ten times what a 22 kHz mono sound needs at 44 kHz stereo, and that peak
// stays the process's high-water mark. Null, with SDL's error set, when it cannot be decoded.
Mix_Chunk* DecodeWav(SDL_RWops* rw) {
  constexpr Uint32 kPiece = 16 * 1024;
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (!MixerLibrary::get().QuerySpec(&frequency, &format, &channels)) return nullptr;
  SDL_AudioSpec recorded{};
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(rw, 0, &recorded, &samples, &length)) return nullptr;
  SDL_AudioStream* stream =
      SDL_NewAudioStream(recorded.format, recorded.channels, recorded.freq, format, Uint8(channels), frequency);
  Converted out;
  bool whole = stream != nullptr;
  for (Uint32 at = 0; whole && at < length; at += kPiece)
    whole = SDL_AudioStreamPut(stream, samples + at, int(std::min(kPiece, length - at))) == 0 && out.Drain(stream);
  whole = whole && SDL_AudioStreamFlush(stream) == 0 && out.Drain(stream) && out.size > 0;
  if (stream) SDL_FreeAudioStream(stream);
  SDL_FreeWAV(samples);
  Mix_Chunk* chunk = whole ? MixerLibrary::get().QuickLoad_RAW(out.bytes, Uint32(out.size)) : nullptr;
  if (!chunk) {
    SDL_free(out.bytes);
    return nullptr;
  }
  chunk->allocated = 1;  // so that Mix_FreeChunk frees the samples with it
  return chunk;
}
}  // namespace

Mix_Chunk* AudioClip::chunk() {
  const AudioDevice& device = AudioDevice::instance();
  // A silent output plays nothing, so nothing is decoded for it.
  if (chunk_ || undecodable_ || !device.isOpen() || device.silent()) return chunk_;
  HasBytes();
  // The stream is closed here rather than by the mixer: some of its failure paths leave it open.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), int(bytes_.size()));
  if (rw) chunk_ = format_ == SoundFileHeader::Format::Wav ? DecodeWav(rw) : MixerLibrary::get().LoadWAV_RW(rw, 0);
  if (rw) SDL_RWclose(rw);
  if (!chunk_) {
    undecodable_ = true;
    Log::Error(Log::Format("{0}: cannot decode the sound: {1}", origin_, SDL_GetError()));
    return nullptr;
  }
  // Decoded, a short clip needs its file no more; a long one may still be streamed.
  if (!streamable()) std::vector<unsigned char>().swap(bytes_);
  return chunk_;
}

Mix_Music* AudioClip::OpenStream() {
  if (!AudioDevice::instance().isOpen() || AudioDevice::instance().silent()) return nullptr;
  HasBytes();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), int(bytes_.size()));
  // The mixer closes the stream with the music; the bytes stay with the clip, which the device
  // holds while the music plays.
  Mix_Music* music = rw ? MixerLibrary::get().LoadMUS_RW(rw, 1) : nullptr;
  if (!music) Log::Error(Log::Format("{0}: cannot stream the sound: {1}", origin_, SDL_GetError()));
  return music;
}
