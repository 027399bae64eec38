#pragma once
#include <optional>
#include <string>
#include <vector>

// What a sound file's header says, read without decoding a sample: loading a clip checks its
// file with it and takes its length from it, so that decoding can wait for the first play.
// WAV (the encodings the mixer decodes) and Ogg Vorbis.
struct SoundFileHeader {
  enum class Format { Wav, OggVorbis };
  Format format = Format::Wav;
  float seconds = 0;

  // The header of `bytes`, or nothing with `why` saying what is wrong with them.
  static std::optional<SoundFileHeader> Read(const std::vector<unsigned char>& bytes, std::string& why);
};
