#include "platform/audio/mix_bus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/audio/audio_device.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 2048;  // samples: 1024 stereo frames, as the device mixes them
constexpr double kPi = 3.14159265358979323846;

// A stereo sine of `amplitude` (full scale = 1) at 440 Hz, one block starting at `frame`.
std::vector<std::int16_t> Sine(double amplitude, int frame) {
  std::vector<std::int16_t> block(kBlock);
  for (int i = 0; i < kBlock; i += 2) {
    const double v = amplitude * 32767 * std::sin(2 * kPi * 440 * (frame + i / 2) / kRate);
    block[i] = block[i + 1] = static_cast<std::int16_t>(std::lround(v));
  }
  return block;
}

// Mixes `voices` copies of the sine at `amplitude` through a bus for a second; returns the
// output, the first block left out while the limiter settles.
std::vector<std::int16_t> Mix(int voices, double amplitude, float gain) {
  MixBus bus(kRate, voices);
  std::vector<std::int16_t> out;
  for (int frame = 0; frame < kRate; frame += kBlock / 2) {
    const std::vector<std::int16_t> block = Sine(amplitude, frame);
    for (int v = 0; v < voices; ++v) bus.Add(v, block.data(), kBlock, gain);
    std::vector<std::int16_t> mixed(kBlock, 0);
    bus.Render(mixed.data(), kBlock);
    if (frame > 0) out.insert(out.end(), mixed.begin(), mixed.end());
  }
  return out;
}

int Peak(const std::vector<std::int16_t>& samples) {
  int peak = 0;
  for (std::int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
  return peak;
}

TEST(MixBusTest, NoNumberOfFullScaleVoicesClips) {
  for (int voices : {1, 2, 4, 16, 64}) {
    SCOPED_TRACE(voices);
    const std::vector<std::int16_t> out = Mix(voices, 1.0, 1);
    const int peak = Peak(out);
    EXPECT_LT(peak, 32767);
    // Limited, not silenced: the sum stays near the ceiling.
    EXPECT_GT(peak, int(MixBus::knee * 32767));
  }
}

TEST(MixBusTest, ASingleVoiceUnderTheKneePassesUnchanged) {
  std::vector<std::int16_t> alone;
  for (int frame = kBlock / 2; frame < kRate; frame += kBlock / 2) {
    const std::vector<std::int16_t> block = Sine(0.6, frame);
    alone.insert(alone.end(), block.begin(), block.end());
  }
  EXPECT_EQ(Mix(1, 0.6, 1), alone);
}

TEST(MixBusTest, TheMusicBusPlaysTwelveDecibelsUnderTheEffects) {
  EXPECT_EQ(AudioDevice::BusFor(AudioJournal::Kind::Loop), MixBus::Bus::Music);
  EXPECT_EQ(AudioDevice::BusFor(AudioJournal::Kind::OneShot), MixBus::Bus::Effects);
  EXPECT_EQ(AudioDevice::BusFor(AudioJournal::Kind::Once), MixBus::Bus::Effects);
  const double music = Peak(Mix(1, 0.6, MixBus::Gain(MixBus::Bus::Music)));
  const double effects = Peak(Mix(1, 0.6, MixBus::Gain(MixBus::Bus::Effects)));
  EXPECT_NEAR(20 * std::log10(music / effects), -12.0, 0.1);
}

TEST(MixBusTest, TheGainComesBackAfterALoudPeak) {
  MixBus bus(kRate, 8, 0.1f);
  std::vector<std::int16_t> loud = Sine(1.0, 0), out(kBlock);
  for (int v = 0; v < 8; ++v) bus.Add(v, loud.data(), kBlock, 1);
  bus.Render(out.data(), kBlock);
  // Half a second of a quiet voice later, it plays at its own level again.
  for (int frame = kBlock / 2; frame < kRate / 2; frame += kBlock / 2) {
    std::vector<std::int16_t> quiet = Sine(0.3, frame);
    bus.Add(0, quiet.data(), kBlock, 1);
    std::fill(out.begin(), out.end(), 0);
    bus.Render(out.data(), kBlock);
  }
  EXPECT_NEAR(Peak(out), 0.3 * 32767, 2);
}

TEST(MixBusTest, ALoopingVoiceAddsItsPiecesOneAfterAnother) {
  MixBus bus(kRate, 1);
  const std::vector<std::int16_t> block = Sine(0.5, 0);
  bus.Add(0, block.data(), 600, 1);
  bus.Add(0, block.data() + 600, kBlock - 600, 1);
  std::vector<std::int16_t> out(kBlock, 0);
  bus.Render(out.data(), kBlock);
  EXPECT_EQ(out, block);
}

}  // namespace
