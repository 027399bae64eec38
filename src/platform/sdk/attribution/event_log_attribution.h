#pragma once
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/sdk/attribution/attribution_sdk.h"

// The attribution layer that ships with the game: every event becomes one JSON line
// {"time": UTC ISO 8601, "name": ..., "values": {...}} appended to events.jsonl in the player's
// data directory, the queue an uploader would send. Each line goes out in one write and is
// flushed at once, so a crash leaves whole lines. The developer key is kept for the uploader
// and never written.
class EventLogAttribution : public AttributionSdk {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  static constexpr const char* kFileName = "events.jsonl";

  // The directory is made when the first line is written. `clock` gives the time stamped on
  // each event; the game's clock (Clock::current()) when empty.
  explicit EventLogAttribution(std::string directory, Clock clock = nullptr);
  ~EventLogAttribution() override;
  EventLogAttribution(const EventLogAttribution&) = delete;
  EventLogAttribution& operator=(const EventLogAttribution&) = delete;

  void SetDeveloperKey(std::string key) override { key_ = std::move(key); }
  void Initialize() override;
  void TrackEvent(const std::string& name, const Values& values) override;

  std::string filePath() const;
  // Lines held back until Initialize().
  std::size_t heldCount() const { return held_.size(); }

  // "2024-02-29T23:59:58.250Z"
  static std::string FormatUtc(std::chrono::system_clock::time_point time);

 private:
  void Write(const std::string& line);
  bool Open();

  std::string directory_;
  Clock clock_;
  std::string key_;
  std::vector<std::string> held_;
  std::FILE* file_ = nullptr;
  bool initialized_ = false;
  bool openFailed_ = false;
};
