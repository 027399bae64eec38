#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <unistd.h>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/engine.h"

namespace {
// Measured on the silent driver unless the caller picks another.
const bool silentByDefault = setenv("SDL_AUDIODRIVER", "dummy", 0) == 0;

// A 0.2 s pop: a 16-bit mono sine at 22.05 kHz, written once to a temporary file.
std::shared_ptr<AudioClip> Pop() {
  static std::shared_ptr<AudioClip> clip = [] {
    const int rate = 22050, samples = rate / 5;
    std::vector<char> w;
    auto put = [&w](std::uint32_t v, int bytes) {
      for (int i = 0; i < bytes; ++i) w.push_back(char(v >> (8 * i)));
    };
    auto text = [&w](const char* t) { w.insert(w.end(), t, t + 4); };
    text("RIFF"), put(36 + samples * 2, 4), text("WAVE"), text("fmt "), put(16, 4), put(1, 2), put(1, 2);
    put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2), text("data"), put(samples * 2, 4);
    for (int i = 0; i < samples; ++i) put(std::uint16_t(std::lround(8000 * std::sin(2 * M_PI * 660 * i / rate))), 2);
    auto path = std::filesystem::temp_directory_path() / ("tilerise_audio_bench_" + std::to_string(getpid()) + ".wav");
    std::ofstream(path, std::ios::binary).write(w.data(), std::streamsize(w.size()));
    auto loaded = AudioClip::Load(path, "Pop");
    std::filesystem::remove(path);
    return loaded;
  }();
  return clip;
}

// The usual case: a pop while a few channels are free.
void BM_PlayOneShotOnAFreeChannel(benchmark::State& state) {
  auto clip = Pop();
  AudioDevice& device = AudioDevice::instance();
  int played = 0;
  for (auto _ : state) {
    AudioDevice::PlayOneShot(clip, {360, 640}, 0.8f);
    if (++played % 32 == 0) {
      state.PauseTiming();
      device.StopAll();
      device.journal().Clear();
      state.ResumeTiming();
    }
  }
  device.StopAll();
}
BENCHMARK(BM_PlayOneShotOnAFreeChannel);

// A cascade that keeps every channel busy: each pop takes the oldest one-shot's channel.
void BM_PlayOneShotTakingTheOldest(benchmark::State& state) {
  auto clip = Pop();
  for (int i = 0; i < AudioDevice::maximumChannels; ++i) AudioDevice::PlayOneShot(clip, {}, 1);
  for (auto _ : state) AudioDevice::PlayOneShot(clip, {360, 640}, 0.8f);
  state.counters["channels"] = AudioDevice::instance().channelCount();
  AudioDevice::instance().StopAll();
}
BENCHMARK(BM_PlayOneShotTakingTheOldest);

// Restarting a looping source: its stop and its start.
void BM_RestartLoopingSource(benchmark::State& state) {
  Engine engine;
  auto* source = engine.CreateObject("Bgm")->AddComponent<AudioSource>();
  source->clip = Pop();
  source->loop = true;
  for (auto _ : state) source->Play();
  source->Stop();
}
BENCHMARK(BM_RestartLoopingSource);
}  // namespace
