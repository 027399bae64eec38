#include "platform/audio/audio_clip.h"

#include <fstream>
#include <iterator>
#include <optional>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/audio_device.h"
#include "platform/audio/sound_file_header.h"
#include "platform/system/log.h"

AudioClip::~AudioClip() {
  if (chunk_) Mix_FreeChunk(chunk_);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file, std::string name) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromBytes(std::move(bytes), std::move(name), file.string());
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::vector<unsigned char> bytes, std::string name,
                                                std::string origin) {
  std::string why;
  std::optional<SoundFileHeader> header = SoundFileHeader::Read(bytes, why);
  if (!header) {
    Log::Error(Log::Format("{0}: {1}", origin, why));
    return nullptr;
  }
  // Opened now, so that a missing sound card is told at start-up rather than at the first tap.
  AudioDevice::instance().Open();
  auto clip = std::make_shared<AudioClip>();
  clip->bytes_ = std::move(bytes);
  clip->name_ = std::move(name);
  clip->origin_ = std::move(origin);
  clip->length_ = header->seconds;
  return clip;
}

Mix_Chunk* AudioClip::chunk() {
  if (chunk_ || undecodable_ || !AudioDevice::instance().isOpen()) return chunk_;
  // The stream is closed here rather than by the mixer: some of its failure paths leave it open.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), int(bytes_.size()));
  chunk_ = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!chunk_) {
    undecodable_ = true;
    Log::Error(Log::Format("{0}: cannot decode the sound: {1}", origin_, Mix_GetError()));
    return nullptr;
  }
  // Decoded, a short clip needs its file no more; a long one may still be streamed.
  if (!streamable()) std::vector<unsigned char>().swap(bytes_);
  return chunk_;
}

Mix_Music* AudioClip::OpenStream() {
  if (!AudioDevice::instance().isOpen()) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), int(bytes_.size()));
  // The mixer closes the stream with the music; the bytes stay with the clip, which the device
  // holds while the music plays.
  Mix_Music* music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
  if (!music) Log::Error(Log::Format("{0}: cannot stream the sound: {1}", origin_, Mix_GetError()));
  return music;
}
