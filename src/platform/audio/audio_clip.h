#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

// A sound decoded from a WAV or OGG file into the device's output format, ready to start on a
// channel without any work at play time. Loading opens the audio device if it is not open yet
// (decoding needs its format); with no sound output at all a clip still loads from a file that
// looks like a WAV or OGG, plays silently and reports a length of zero.
class AudioClip {
 public:
  // Null when the file is missing, or (with a line in the log naming the file) undecodable.
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file, std::string name);
  // The same from bytes already in memory; `origin` names them in the log line.
  static std::shared_ptr<AudioClip> FromBytes(const std::vector<unsigned char>& bytes, std::string name,
                                              const std::string& origin);

  // Finds a clip by resource path ("Audio/Click") for audio sources made from templates; the
  // resource loader installs it. While it is unset, template clip paths stay unresolved.
  static inline std::function<std::shared_ptr<AudioClip>(const std::string& path)> resolver;

  AudioClip() = default;
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // The resource name it was loaded under, as the journal reports it.
  const std::string& name() const { return name_; }
  // In seconds.
  float length() const { return length_; }

 private:
  friend class AudioDevice;
  Mix_Chunk* chunk_ = nullptr;
  std::string name_;
  float length_ = 0;
};
