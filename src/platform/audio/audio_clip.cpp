/*
 * Turns the bytes of a sound file into a mixer chunk and works out its length. Load reads the file
 * and passes on to FromBytes, which opens the audio device before decoding, because the mixer
 * converts a sound to the format of the open output. Without an output it checks just the file's
 * signature.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/audio_device.h"
#include "platform/system/log.h"

namespace {
bool StartsWith(const std::vector<unsigned char>& b, std::size_t at, std::string_view text) {
  // The size test comes first, as std::equal would otherwise read past the end of a short buffer.
  return b.size() >= at + text.size() && std::equal(text.begin(), text.end(), b.begin() + at);
}

bool LooksLikeSound(const std::vector<unsigned char>& b) {
  // In a WAV file, bytes 4 to 7 between the two tags hold a size, so they are skipped.
  return (StartsWith(b, 0, "RIFF") && StartsWith(b, 8, "WAVE")) || StartsWith(b, 0, "OggS");
}

float ChunkSeconds(const Mix_Chunk& chunk) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0) return 0;
  // Stereo 16-bit sound at 44100 Hz takes 44100 * 2 * 2 = 176400 bytes a second, so a chunk of
  // 88200 bytes lasts 0.5 seconds.
  double bytesPerSecond = double(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
  return float(chunk.alen / bytesPerSecond);
}
}  // namespace

AudioClip::~AudioClip() {
  if (chunk_) Mix_FreeChunk(chunk_);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file, std::string name) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromBytes(bytes, std::move(name), file.string());
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(const std::vector<unsigned char>& bytes, std::string name,
                                                const std::string& origin) {
  if (bytes.empty()) {
    Log::Error(Log::Format("{0}: the sound file is empty", origin));
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  if (!AudioDevice::instance().Open()) {
    // Nothing can decode without an output format; take the file on trust and stay silent.
    if (LooksLikeSound(bytes)) return clip;
    Log::Error(Log::Format("{0}: not a WAV or OGG sound", origin));
    return nullptr;
  }
  // The stream is closed here rather than by the mixer: some of its failure paths leave it open.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  clip->chunk_ = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!clip->chunk_) {
    Log::Error(Log::Format("{0}: cannot decode the sound: {1}", origin, Mix_GetError()));
    return nullptr;
  }
  clip->length_ = ChunkSeconds(*clip->chunk_);
  return clip;
}
