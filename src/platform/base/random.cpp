#include "platform/base/random.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace {

Random::State generator;

std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t SystemSeed() {
  std::random_device device;
  const std::uint64_t entropy = (std::uint64_t(device()) << 32) ^ device();
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  return entropy ^ std::uint64_t(ticks);
}

void EnsureSeeded() {
  if (!generator.seeded) Random::Seed(SystemSeed());
}

// 32 bits from the top of the stream: xoshiro's high bits are its strongest.
std::uint32_t Next32() { return std::uint32_t(Random::NextBits() >> 32); }

}  // namespace

void Random::Seed(std::uint64_t seed) {
  generator.seed = seed;
  std::uint64_t x = seed;
  for (std::uint64_t& word : generator.words) word = SplitMix64(x);
  generator.seeded = true;
}

Random::State Random::state() { return generator; }

void Random::Restore(const State& state) { generator = state; }

std::uint64_t Random::seed() {
  EnsureSeeded();
  return generator.seed;
}

std::uint64_t Random::NextBits() {
  EnsureSeeded();
  std::uint64_t* s = generator.words;
  const std::uint64_t result = RotateLeft(s[1] * 5, 7) * 9;
  const std::uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = RotateLeft(s[3], 45);
  return result;
}

int Random::Range(int min, int maxExclusive) {
  if (min == maxExclusive) return min;
  if (maxExclusive < min) std::swap(min, maxExclusive);
  // The span of two ints always fits 32 unsigned bits. Multiply-and-shift maps 32 random bits
  // onto it; the few low products that would favour some values are drawn again.
  const std::uint32_t span = std::uint32_t(std::int64_t(maxExclusive) - min);
  std::uint64_t product = std::uint64_t(Next32()) * span;
  if (std::uint32_t(product) < span) {
    const std::uint32_t threshold = (0u - span) % span;
    while (std::uint32_t(product) < threshold) product = std::uint64_t(Next32()) * span;
  }
  return int(std::int64_t(min) + std::int64_t(product >> 32));
}

float Random::Range(float min, float maxInclusive) {
  if (min == maxInclusive) return min;
  if (maxInclusive < min) std::swap(min, maxInclusive);
  // 24 bits over 2^24 - 1 steps reaches both 0 and 1 exactly; the sum is done in double and
  // clamped so that rounding never steps outside the bounds.
  constexpr double kSteps = double((1u << 24) - 1);
  const double unit = double(NextBits() >> 40) / kSteps;
  const double value = double(min) + (double(maxInclusive) - double(min)) * unit;
  return std::clamp(float(value), min, maxInclusive);
}
