#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

// A 64-bit hash of a run of bytes, eight at a time: fast enough to check a window-sized raster
// on every load, and wide enough that a changed picture or a damaged file is never taken for
// the one it replaces. Not for anything an attacker chooses.
inline std::uint64_t ContentHash(const void* data, std::size_t size, std::uint64_t seed = 0) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  auto mix = [](std::uint64_t h) {
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 29);
  };
  const auto* p = static_cast<const unsigned char*>(data);
  std::uint64_t h = seed ^ (size * kMultiplier);
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, 8);
    h = (h ^ mix(word)) * kMultiplier;
  }
  std::uint64_t tail = 0;
  if (i < size) std::memcpy(&tail, p + i, size - i);
  return mix((h ^ mix(tail)) * kMultiplier);
}
