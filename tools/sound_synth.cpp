// The game's sound synthesiser: writes every sound effect and the music loop as 16-bit mono WAV
// files. Everything is computed from oscillators and envelopes, so the sounds are our own and the
// same on every machine. Usage: sound_synth OUTPUT_DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<double>;

double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A small deterministic noise source (no library random: the files must not change between runs).
struct Noise {
  std::uint32_t state = 0x1234567u;
  double Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return (state / 4294967295.0) * 2.0 - 1.0;
  }
};

// Attack-decay envelope with an exponential tail.
double Envelope(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// A soft bell: two-operator FM with a decaying modulation index, so the tone starts bright and mellows.
void AddBell(Buffer& out, double start, double hz, double length, double gain, double ratio = 3.5) {
  int from = int(start * kRate), count = int(length * kRate);
  for (int i = 0; i < count && from + i < int(out.size()); ++i) {
    double t = double(i) / kRate;
    double index = 2.2 * std::exp(-t / 0.12);
    double mod = std::sin(2 * kPi * hz * ratio * t) * index;
    out[from + i] += gain * Envelope(t, 0.004, length / 4.0) * std::sin(2 * kPi * hz * t + mod);
  }
}

// A plucked string (decaying sum of the first harmonics), used for arpeggios and bass.
void AddPluck(Buffer& out, double start, double hz, double length, double gain, double brightness = 0.5) {
  int from = int(start * kRate), count = int(length * kRate);
  for (int i = 0; i < count; ++i) {
    double t = double(i) / kRate;
    double v = 0, weight = 1;
    for (int h = 1; h <= 5; ++h) {
      v += weight * std::sin(2 * kPi * hz * h * t) * std::exp(-t * h * 2.0);
      weight *= brightness;
    }
    int at = (from + i) % int(out.size());  // wraps round so the loop joins without a seam
    out[at] += gain * Envelope(t, 0.005, length / 3.0) * v;
  }
}

// A warm pad: detuned triangle-ish partials with a slow swell, for the chords under the music.
void AddPad(Buffer& out, double start, double hz, double length, double gain) {
  int from = int(start * kRate), count = int(length * kRate);
  for (int i = 0; i < count; ++i) {
    double t = double(i) / kRate;
    double swell = std::sin(kPi * std::min(1.0, t / length));
    double v = 0;
    for (double detune : {-0.15, 0.0, 0.15}) {
      double f = hz + detune;
      v += std::sin(2 * kPi * f * t) + std::sin(2 * kPi * 2 * f * t) / 9.0;
    }
    int at = (from + i) % int(out.size());
    out[at] += gain * swell * swell * v / 3.0;
  }
}

Buffer Silence(double seconds) { return Buffer(std::size_t(seconds * kRate), 0.0); }

Buffer ButtonClick() {
  Buffer b = Silence(0.06);
  Noise n;
  for (std::size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    double tone = std::sin(2 * kPi * (1500 - 6000 * t) * t);
    b[i] = 0.5 * Envelope(t, 0.001, 0.012) * (0.8 * tone + 0.2 * n.Next());
  }
  return b;
}

Buffer TileChoose() {
  Buffer b = Silence(0.14);
  for (std::size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    double phase = 2 * kPi * (620 * t + 450 * t * t);  // a small upward "pop", 620 Hz rising
    double tri = 2 / kPi * std::asin(std::sin(phase));
    b[i] = 0.55 * Envelope(t, 0.003, 0.035) * (0.7 * tri + 0.3 * std::sin(2 * phase));
  }
  return b;
}

Buffer TileRemove() {
  Buffer b = Silence(0.7);
  const int notes[] = {84, 88, 91};  // a bright major triad, one note after another
  for (int i = 0; i < 3; ++i) AddBell(b, i * 0.055, NoteHz(notes[i]), 0.55, 0.28);
  return b;
}

Buffer PropUse() {
  Buffer b = Silence(0.8);
  Noise n;
  double low = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    double cutoff = 0.02 + 0.25 * std::min(1.0, t / 0.35);  // the whoosh opens up as it rises
    low += cutoff * (n.Next() - low);
    b[i] = 0.5 * std::sin(kPi * std::min(1.0, t / 0.5)) * low * (t < 0.5);
  }
  for (int i = 0; i < 4; ++i) AddBell(b, 0.25 + i * 0.06, NoteHz(86 + i * 3), 0.4, 0.16, 2.0);
  return b;
}

Buffer Win() {
  Buffer b = Silence(2.0);
  const int melody[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    AddPluck(b, i * 0.13, NoteHz(melody[i]), 0.9, 0.22, 0.6);
    AddBell(b, i * 0.13, NoteHz(melody[i] + 12), 0.6, 0.08);
  }
  for (int note : {60, 64, 67, 72}) AddPad(b, 0.5, NoteHz(note), 1.5, 0.07);
  return b;
}

// The music: eight bars of a gentle I-vi-IV-V progression in C at 96 beats a minute, pads under a
// plucked arpeggio and a soft bass. Notes that ring past the end wrap to the start, so the loop
// has no seam.
Buffer Music() {
  constexpr double beat = 60.0 / 96.0;
  const int chords[8][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62},
                            {60, 64, 67}, {57, 60, 64}, {53, 57, 62}, {55, 59, 65}};
  const int arpeggio[8] = {0, 1, 2, 1, 0, 2, 1, 2};
  Buffer b = Silence(8 * 4 * beat);
  for (int bar = 0; bar < 8; ++bar) {
    double barStart = bar * 4 * beat;
    for (int note : chords[bar]) AddPad(b, barStart, NoteHz(note), 4 * beat + 0.4, 0.045);
    AddPluck(b, barStart, NoteHz(chords[bar][0] - 24), 2 * beat, 0.16, 0.3);
    AddPluck(b, barStart + 2 * beat, NoteHz(chords[bar][0] - 12 - 12), 2 * beat, 0.12, 0.3);
    for (int step = 0; step < 8; ++step) {
      int note = chords[bar][arpeggio[step]] + 12;
      double accent = step % 2 == 0 ? 1.0 : 0.7;
      AddPluck(b, barStart + step * beat / 2, NoteHz(note), 1.2, 0.07 * accent, 0.45);
    }
  }
  return b;
}

// Scales to a comfortable peak and fades the very edges of one-shots so they never click.
std::vector<std::int16_t> Finish(const Buffer& b, double peak, bool loop) {
  double max = 1e-9;
  for (double v : b) max = std::max(max, std::abs(v));
  std::vector<std::int16_t> out(b.size());
  std::size_t edge = loop ? 0 : std::min<std::size_t>(b.size() / 4, kRate / 200);
  for (std::size_t i = 0; i < b.size(); ++i) {
    double fade = 1;
    if (edge && i >= b.size() - edge) fade = double(b.size() - i) / static_cast<double>(edge);
    out[i] = std::int16_t(std::lround(b[i] / max * peak * fade * 32767));
  }
  return out;
}

bool WriteWav(const std::string& path, const std::vector<std::int16_t>& samples) {
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  std::uint32_t bytes = std::uint32_t(samples.size() * 2);
  f.write("RIFF", 4);
  u32(36 + bytes);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(bytes);
  f.write(reinterpret_cast<const char*>(samples.data()), bytes);
  return bool(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sound_synth OUTPUT_DIR\n");
    return 2;
  }
  struct Sound {
    const char* name;
    std::function<Buffer()> make;
    double peak;
    bool loop;
  };
  const Sound sounds[] = {
      {"buttonClick", ButtonClick, 0.45, false},
      {"tileChoose", TileChoose, 0.5, false},
      {"tileRemove", TileRemove, 0.6, false},
      {"propUse", PropUse, 0.6, false},
      {"win", Win, 0.7, false},
      {"bg", Music, 0.5, true},
  };
  for (const Sound& s : sounds) {
    std::string path = std::string(argv[1]) + "/" + s.name + ".wav";
    if (!WriteWav(path, Finish(s.make(), s.peak, s.loop))) {
      std::fprintf(stderr, "sound_synth: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
