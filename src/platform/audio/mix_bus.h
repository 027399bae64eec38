#pragma once
#include <array>
#include <cstdint>
#include <vector>

// The sum of every sounding channel, kept in floating point and brought to the output through a
// soft-knee peak limiter, so that no number of overlapping sounds clips. The mixer underneath
// would add its channels in 16 bits with saturation, where a few loud sounds at once already
// flatten their peaks; here each channel hands its samples over instead (Add, from the mixer's
// per-channel effect) and the limited sum is written once the block is complete (Render).
// Music sits on its own bus well under the effects, so that a tile pop is heard over it.
// Used on the mixer's thread only; the gains come with each call.
class MixBus {
 public:
  enum class Bus { Music, Effects };

  // The effects play about 3 dB down, so that what often sounds together (a choice over the
  // last set's chime and its three stars landing) stays under the knee and the limiter is left
  // for the rare pile-up; the music plays about 12 dB under the effects.
  static constexpr float effectsGain = 0.7f;
  static constexpr float musicGain = effectsGain / 4;
  // Below the knee a sum passes unchanged; above it the peaks bend smoothly towards the ceiling
  // (in full scale), which they never reach.
  static constexpr float knee = 0.7f;
  static constexpr float ceiling = 0.97f;

  static float Gain(Bus bus) { return bus == Bus::Music ? musicGain : effectsGain; }
  // The limiter's curve for a peak level (full scale = 1): the level it comes out at.
  static float Shape(float level);

  // `channels` is the number of mixing channels that may add to a block; the release is how
  // long the limiter takes to let the gain back up after a loud peak.
  MixBus(int sampleRate, int channels, float releaseSeconds = 0.15f);

  // Adds `count` interleaved 16-bit samples of `channel` at `gain`, after what the channel has
  // already added to this block (a looping sound comes in several pieces).
  void Add(int channel, const std::int16_t* samples, int count, float gain);
  // Adds the limited sum of this block to `out` (stereo interleaved, `count` samples; what the
  // mixer left there, normally silence, is limited with it) and starts the next block.
  void Render(std::int16_t* out, int count);

 private:
  std::vector<float> sum_;
  std::vector<int> offset_;
  float envelope_ = 0;
  float release_ = 0;
};
