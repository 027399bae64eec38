#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What the game asked to hear and what was cut short, for tests to read: every start of a
// one-shot or an audio source, and every stop of a sound still playing (Stop, a source disabled
// or destroyed, a channel taken for a newer sound). Starts are written whether or not a device
// plays them, so game tests read the same journal on any machine. A fixed ring of the latest
// entries: writing one copies a name into a slot that keeps its buffer, and nothing grows.
class AudioJournal {
 public:
  enum class Event { Started, Stopped };
  // A one-shot, a source played once, or a looping source.
  enum class Kind { OneShot, Once, Loop };
  struct Entry {
    Event event = Event::Started;
    Kind kind = Kind::OneShot;
    std::string clip;
    float volume = 0;
    int frame = 0;
  };

  static constexpr std::size_t capacity = 256;

  // Stamps the entry with Time::frameCount.
  void Record(Event event, Kind kind, std::string_view clip, float volume);
  // Oldest first; only the latest `capacity` entries are kept.
  std::vector<Entry> entries() const;
  std::size_t size() const { return count_; }
  void Clear() { count_ = 0; }

 private:
  std::array<Entry, capacity> ring_;
  std::size_t next_ = 0;
  std::size_t count_ = 0;
};
