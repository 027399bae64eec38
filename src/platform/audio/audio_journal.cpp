/*
 * Writes sound events into a fixed ring and reads them back in order.
 */
#include "platform/audio/audio_journal.h"

#include "platform/scene/time.h"

void AudioJournal::Record(Event event, Kind kind, std::string_view clip, float volume) {
  Entry& e = ring_[next_];
  e.event = event;
  e.kind = kind;
  e.clip.assign(clip);
  e.volume = volume;
  e.frame = Time::frameCount;
  next_ = (next_ + 1) % capacity;
  if (count_ < capacity) ++count_;
}

std::vector<AudioJournal::Entry> AudioJournal::entries() const {
  std::vector<Entry> out;
  out.reserve(count_);
  // Adding capacity first keeps the unsigned subtraction from wrapping: with next_ at 3 and 5
  // entries, 3 + 256 - 5 = 254.
  std::size_t first = (next_ + capacity - count_) % capacity;
  for (std::size_t i = 0; i < count_; ++i) out.push_back(ring_[(first + i) % capacity]);
  return out;
}
