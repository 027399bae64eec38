#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/replay_file.h"
#include "platform/base/listener_list.h"

class Engine;

// Writes a run to a replay file as it goes (the format is in replay_file.h): the header at
// once, then the input events queued to the engine's InputService and AppEvents, each stamped
// with the frame that tells it and flushed once that frame has run, then the end line. A run
// that crashes leaves a file without that line, which replays once one is added. A run longer
// than a replay may hold is recorded up to the last frame that fits, which is said once on
// standard error, so that what was written still replays exactly.
class ReplayRecorder {
 public:
  // Nothing, with `error` naming the file, when it cannot be written.
  static std::unique_ptr<ReplayRecorder> Start(Engine& engine, const std::string& path, const ReplayFile& header,
                                               std::string& error);
  ~ReplayRecorder();
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  // The window's size has changed, before the frame that sees it.
  void Resized(int width, int height);
  // Frame `frame` has run: its events are written.
  void FrameDone(int frame);
  // Writes the end line after `frames` frames and closes the file; false, with `error` naming
  // the file, when it could not all be written.
  bool Finish(int frames, std::string& error);

 private:
  ReplayRecorder(Engine& engine, std::string path, std::FILE* file, const ReplayFile& header);
  void Take(ReplayFile::Event event);
  void Stop(int lastFrame, const std::string& why);
  void Write(const std::string& text);

  Engine& engine_;
  std::string path_;
  std::FILE* file_;
  ListenerHandle pointerListener_, appListener_;
  // Events of the frames not run yet, in the order they came.
  std::vector<ReplayFile::Event> pending_;
  std::size_t eventsWritten_ = 0;
  std::int64_t bytesWritten_ = 0;
  int width_, height_;
  int lastFrame_ = ReplayFile::kMaxFrames;
  bool stopped_ = false;
  bool writeFailed_ = false;
};
