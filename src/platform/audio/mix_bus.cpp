#include "platform/audio/mix_bus.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kFullScale = 32768.f;
constexpr int kStereo = 2;
}  // namespace

float MixBus::Shape(float level) {
  if (level <= knee) return level;
  // The slope is 1 at the knee, so the bend is not heard as a corner.
  const float room = ceiling - knee;
  return knee + room * std::tanh((level - knee) / room);
}

MixBus::MixBus(int sampleRate, int channels, float releaseSeconds)
    : offset_(static_cast<std::size_t>(std::max(channels, 0)), 0),
      release_(std::exp(-1.f / (std::max(releaseSeconds, 1e-3f) * static_cast<float>(std::max(sampleRate, 1))))) {}

void MixBus::Add(int channel, const std::int16_t* samples, int count, float gain) {
  if (channel < 0 || channel >= static_cast<int>(offset_.size()) || count <= 0) return;
  int& at = offset_[static_cast<std::size_t>(channel)];
  const std::size_t end = static_cast<std::size_t>(at + count);
  if (sum_.size() < end) sum_.resize(end, 0.f);
  for (int i = 0; i < count; ++i) sum_[static_cast<std::size_t>(at + i)] += gain * samples[i];
  at += count;
}

void MixBus::Render(std::int16_t* out, int count) {
  if (sum_.size() < static_cast<std::size_t>(count)) sum_.resize(static_cast<std::size_t>(count), 0.f);
  for (int i = 0; i + kStereo <= count; i += kStereo) {
    const float left = sum_[static_cast<std::size_t>(i)] + out[i];
    const float right = sum_[static_cast<std::size_t>(i + 1)] + out[i + 1];
    // Instant attack: the envelope is never below the frame's own peak, so the gain that brings
    // the envelope under the ceiling brings the frame there too.
    const float peak = std::max(std::abs(left), std::abs(right)) / kFullScale;
    envelope_ = std::max(peak, envelope_ * release_);
    const float gain = envelope_ > knee ? Shape(envelope_) / envelope_ : 1.f;
    out[i] = static_cast<std::int16_t>(std::lround(left * gain));
    out[i + 1] = static_cast<std::int16_t>(std::lround(right * gain));
  }
  std::fill(sum_.begin(), sum_.end(), 0.f);
  std::fill(offset_.begin(), offset_.end(), 0);
}
