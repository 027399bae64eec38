#pragma once
#include <cstdint>

// The game's one random generator. The bit generator (xoshiro256**, seeded through
// splitmix64) and the range reduction are our own code, so a seed replays the same game on
// every machine and standard library. Seeded from the system until Seed() is called.
class Random {
 public:
  static void Seed(std::uint64_t seed);
  // The seed in use, so that a run can be written down and replayed.
  static std::uint64_t seed();

  // An integer from the lower bound up to, not including, the upper one, every value equally
  // likely. Reversed bounds are swapped (Range(10, 5) gives 5..9); equal bounds give that
  // value (Range(5, 5) is 5).
  static int Range(int min, int maxExclusive);
  // A number from min to max with both ends included. Reversed bounds are swapped; equal
  // bounds give that value.
  static float Range(float min, float maxInclusive);

  // The generator's whole state: its seed, its place in the stream, and whether it was seeded
  // at all, so that a run can set it aside and put it back exactly.
  struct State {
    std::uint64_t seed = 0;
    std::uint64_t words[4] = {};
    bool seeded = false;
  };
  static State state();
  static void Restore(const State& state);

  // 64 uniformly random bits: the raw stream under both ranges.
  static std::uint64_t NextBits();
};
