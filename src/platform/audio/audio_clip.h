#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/sound_file_header.h"

struct Mix_Chunk;
struct _Mix_Music;

// A sound from a WAV or OGG file. Loading reads the file and checks its header, which gives the
// length; the samples are decoded into the device's output format when the clip is first
// played, so a start-up that loads every sound decodes none of them. A long clip played as a
// loop streams from the file's bytes instead (the music), so it is never held decoded. Loading
// opens the audio device if it is not open yet; with no sound output at all a clip still loads
// and plays silently. On a silent output (AudioDevice::SetSilent) a clip loaded from a file
// keeps none of its bytes, and reads them again if it is ever played aloud.
class AudioClip {
 public:
  // A loop at least this long is streamed rather than decoded whole.
  static constexpr float kStreamedSeconds = 8;

  // Null when the file is missing, or (with a line in the log naming the file) not a sound by
  // its header. Samples that turn out undecodable are told when the clip is first played, and
  // it plays nothing.
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file, std::string name);
  // The same from bytes already in memory; `origin` names them in the log line.
  static std::shared_ptr<AudioClip> FromBytes(std::vector<unsigned char> bytes, std::string name, std::string origin);

  // Finds a clip by resource path ("Audio/Click") for audio sources made from templates; the
  // resource loader installs it. While it is unset, template clip paths stay unresolved.
  static inline std::function<std::shared_ptr<AudioClip>(const std::string& path)> resolver;

  AudioClip() = default;
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // The resource name it was loaded under, as the journal reports it.
  const std::string& name() const { return name_; }
  // In seconds, as the file's header gives it.
  float length() const { return length_; }
  // Whether its samples have been decoded (it has been played other than streamed).
  bool decoded() const { return chunk_ != nullptr; }

 private:
  friend class AudioDevice;
  // The decoded sound, made on the first call; null when it cannot be decoded (logged once).
  Mix_Chunk* chunk();
  bool streamable() const { return length_ >= kStreamedSeconds; }
  // A stream of the clip for the mixer's music player, which the caller frees; null (logged)
  // when the mixer refuses it.
  _Mix_Music* OpenStream();

  // Reads the file again if the bytes were let go while the output was silent; false when there
  // are none.
  bool HasBytes();

  std::vector<unsigned char> bytes_;  // the file, until decoded (kept for streaming)
  std::filesystem::path file_;        // where to read it again, while bytes_ is let go
  Mix_Chunk* chunk_ = nullptr;
  bool undecodable_ = false;
  std::string name_;
  std::string origin_;
  float length_ = 0;
  SoundFileHeader::Format format_ = SoundFileHeader::Format::Wav;
};
