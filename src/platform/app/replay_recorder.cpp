/*
 * Turns what the input and app-event services announce into the lines of a replay file. Listeners
 * stamp an event with the coming frame and hand it to Take, which queues it in pending_; FrameDone
 * then moves the events of the frame that ran from the queue to the file, so it must be called
 * with rising frame numbers. Finish adds the end line and closes the file. Hitting a limit goes
 * through Stop, after which new events are dropped and Finish names the last frame kept.
 */
#include "platform/app/replay_recorder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "platform/scene/engine.h"
#include "platform/scene/time.h"
#include "platform/ui/app_events.h"
#include "platform/ui/input_service.h"

namespace {
// An event for the frame after the one running: what is queued now is told at the next input
// stage, whether it comes between frames (the window) or during one (the automatic player, the
// game).
ReplayFile::Event Next(ReplayFile::Event::Type type) {
  ReplayFile::Event event;
  event.frame = Time::frameCount + 1;
  event.type = type;
  return event;
}
}  // namespace

std::unique_ptr<ReplayRecorder> ReplayRecorder::Start(Engine& engine, const std::string& path, const ReplayFile& header,
                                                      std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = fmt::format("{}: cannot be written: {}", path, std::strerror(errno));
    return nullptr;
  }
  // From here the recorder owns `file`: the early returns below destroy it, which removes the
  // listeners and closes the file.
  std::unique_ptr<ReplayRecorder> recorder(new ReplayRecorder(engine, path, file, header));
  const std::string text = header.HeaderText();
  if (text.size() > ReplayFile::kMaxLineBytes) {
    error = fmt::format("{}: the player's preferences are larger than a replay may hold", path);
    return nullptr;
  }
  recorder->Write(text);
  // Forces the header out of stdio's buffer, so an unwritable disk can show up before the run
  // starts.
  if (std::fflush(file) != 0) {
    error = fmt::format("{}: cannot be written: {}", path, std::strerror(errno));
    return nullptr;
  }
  return recorder;
}

ReplayRecorder::ReplayRecorder(Engine& engine, std::string path, std::FILE* file, const ReplayFile& header)
    : engine_(engine), path_(std::move(path)), file_(file), width_(header.screenWidth), height_(header.screenHeight) {
  // Both listeners capture `this`, and the destructor removes them through engine_, so the engine
  // has to outlive the recorder.
  pointerListener_ = engine_.service<InputService>().queued.Add([this](const PointerEvent& pointer) {
    ReplayFile::Event event = Next(ReplayFile::Event::Type::Pointer);
    event.pointer = pointer;
    Take(event);
  });
  appListener_ = engine_.service<AppEvents>().posted.Add([this](AppEvents::Kind kind) {
    ReplayFile::Event event = Next(ReplayFile::Event::Type::App);
    event.app = kind;
    Take(event);
  });
}

ReplayRecorder::~ReplayRecorder() {
  engine_.service<InputService>().queued.Remove(pointerListener_);
  engine_.service<AppEvents>().posted.Remove(appListener_);
  if (file_) std::fclose(file_);
}

void ReplayRecorder::Take(ReplayFile::Event event) {
  if (stopped_) return;
  // A run of moves of one pointer reaches the game as its last move (InputService::Queue), so
  // it is written once; a window's mouse would otherwise fill the file.
  if (event.type == ReplayFile::Event::Type::Pointer && event.pointer.kind == PointerEvent::Kind::Move &&
      !pending_.empty()) {
    ReplayFile::Event& last = pending_.back();
    if (last.type == ReplayFile::Event::Type::Pointer && last.pointer.kind == PointerEvent::Kind::Move &&
        last.frame == event.frame && last.pointer.pointerId == event.pointer.pointerId) {
      // Three moves of one pointer stamped frame 8 leave just the third. Only the newest entry is
      // compared, so an event of another kind or pointer in between keeps the moves on both sides
      // of it, in order.
      last = event;
      return;
    }
  }
  pending_.push_back(event);
}

void ReplayRecorder::Resized(int width, int height) {
  // The first comparison is with the size in the header, so a report of that same size adds no
  // event.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  ReplayFile::Event event = Next(ReplayFile::Event::Type::Resize);
  event.width = width;
  event.height = height;
  Take(event);
}

void ReplayRecorder::FrameDone(int frame) {
  if (stopped_) return;
  if (frame > ReplayFile::kMaxFrames) {
    Stop(ReplayFile::kMaxFrames, fmt::format("a replay holds at most {} frames", ReplayFile::kMaxFrames));
    return;
  }
  // Events are queued in frame order, so those due form a prefix: with frames 7, 7, 8 pending and
  // frame 7 done, count is 2 and the event for 8 stays.
  const auto done = std::find_if(pending_.begin(), pending_.end(), [&](const auto& e) { return e.frame > frame; });
  const std::size_t count = std::size_t(done - pending_.begin());
  if (eventsWritten_ + count > ReplayFile::kMaxEvents) {
    // A frame is kept whole or not at all: none of its events has been written yet, so the
    // recording can end at the frame before.
    Stop(frame - 1, fmt::format("a replay holds at most {} input events", ReplayFile::kMaxEvents));
    return;
  }
  std::string text;
  for (auto it = pending_.begin(); it != done; ++it) text += ReplayFile::EventLine(*it);
  // Room is kept for the end line.
  if (bytesWritten_ + std::int64_t(text.size()) + 32 > ReplayFile::kMaxBytes) {
    Stop(frame - 1, fmt::format("a replay holds at most {} bytes", ReplayFile::kMaxBytes));
    return;
  }
  Write(text);
  // On disk at once, so that a run that crashes leaves its input up to the crash.
  if (count > 0 && !writeFailed_) writeFailed_ = std::fflush(file_) != 0;
  eventsWritten_ += count;
  pending_.erase(pending_.begin(), done);
}

void ReplayRecorder::Stop(int lastFrame, const std::string& why) {
  stopped_ = true;
  // A limit hit in frame 1 asks for frame 0, which is raised to 1.
  lastFrame_ = std::max(lastFrame, 1);
  pending_.clear();
  std::fprintf(stderr, "tilerise: --record %s: the recording ends at frame %d: %s\n", path_.c_str(), lastFrame_,
               why.c_str());
}

void ReplayRecorder::Write(const std::string& text) {
  if (text.empty() || writeFailed_) return;
  writeFailed_ = std::fwrite(text.data(), 1, text.size(), file_) != text.size();
  bytesWritten_ += std::int64_t(text.size());
}

bool ReplayRecorder::Finish(int frames, std::string& error) {
  if (!file_) return true;
  // Without a Stop, lastFrame_ is kMaxFrames and `frames` passes through up to that; after a Stop
  // at 120, Finish(500) writes 120. Events still pending belong to frames not reported done and
  // are left out.
  Write(ReplayFile::EndLine(std::min(frames, lastFrame_)));
  // Closing flushes what is still buffered, the end line included, so its result counts as a write
  // result.
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (writeFailed_ || !closed) {
    error = fmt::format("{}: the recording could not be written: {}", path_, std::strerror(errno));
    return false;
  }
  return true;
}
