#pragma once
#include <cstdint>
#include <string>

// What became of each level the automatic player played, for the balance report: the level and
// difficulty record, won or lost, the seconds the battle ran (pauses and advertisements left
// out), the score and stars, and what the player spent on it. It measures; it plays no part in
// the player's choices, so it may read the battle's own numbers.
class LevelReport {
 public:
  struct Entry {
    int level = 0;
    int difficulty = 0;
    bool won = false;
    float seconds = 0;
    int score = 0;
    int stars = 0;
    int clearItems = 0;
    int frostItems = 0;
    int adsWatched = 0;
    int revives = 0;
    int abandoned = 0;  // tries of the level given up on before this one (a board left empty)
  };

  // Appends one JSON line per level to `file` (none when empty), with the skill and seed played.
  LevelReport(std::string file, float skill, std::uint64_t seed);
  // A level ended but not yet left is written as it stands.
  ~LevelReport();
  LevelReport(const LevelReport&) = delete;
  LevelReport& operator=(const LevelReport&) = delete;

  // Once a frame: a new battle starts a new entry; the seconds run while it is not paused.
  void Observe(float seconds);
  void ClearItemUsed() { ++entry_.clearItems; }
  void FrostItemUsed() { ++entry_.frostItems; }
  void AdWatched() { ++entry_.adsWatched; }
  void Revived() { ++entry_.revives; }
  // The player restarts the level in play from the pause panel: counted for the level's next end.
  void Abandoned() { ++abandoned_; }
  // The end panel is up: the result, score and stars are taken now.
  void LevelEnded(bool won);
  // The end panel has been left (what was watched on it counts for the level): the entry is
  // written, and the next one counts afresh; after a revive its seconds go on from the level's.
  void Flush();
  const Entry& entry() const { return entry_; }

  static std::string ToJson(const Entry& entry, float skill, std::uint64_t seed);

 private:
  std::string file_;
  float skill_;
  std::uint64_t seed_;
  const void* battle_ = nullptr;  // the battle being timed, compared by address only
  Entry entry_;
  bool pending_ = false;
  int abandoned_ = 0;
};
