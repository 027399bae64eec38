// The game's sound synthesiser: writes every sound effect and the music loop as 16-bit mono WAV
// files at 44.1 kHz (tools/make_sounds turns the music into Ogg Vorbis). Everything is computed
// from sums of sines under envelopes, so the sounds are our own and the same on every machine,
// and no partial is ever made above what the rate can hold: each one fades out before it
// reaches 15-19.8 kHz, so nothing folds back as an out-of-tune whistle.
// Usage: sound_synth OUTPUT_DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
// Partials fade out between these two frequencies and are not made above the second.
constexpr double kFadeFrom = 15000;
constexpr double kTop = 0.45 * kRate;

using Buffer = std::vector<double>;

// Where sample `at` of a wrapping note lands in a loop of `size` samples (a pad may start
// before the loop does).
int Wrapped(int at, int size) { return ((at % size) + size) % size; }

double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

double Audible(double hz) {
  if (hz >= kTop) return 0;
  if (hz <= kFadeFrom) return 1;
  return 0.5 * (1 + std::cos(kPi * (hz - kFadeFrom) / (kTop - kFadeFrom)));
}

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

// One partial of a note: its frequency as a multiple of the note's, its level, and how fast it
// dies away (seconds to fall to 1/e).
struct Partial {
  double ratio, level, decay;
};

// Adds a note made of `partials` from `start` for `length` seconds: a short attack, each partial
// decaying at its own pace, and a 20 ms release at the end so that it never stops on a click.
// A wrapping note that rings past the end of the buffer goes on at its start (the music loop).
void AddNote(Buffer& out, double start, double hz, double length, double gain, const std::vector<Partial>& partials,
             double attack, bool wrap = false) {
  const int from = int(std::lround(start * kRate)), count = int(length * kRate);
  const int size = int(out.size());
  const double release = std::min(0.02, length / 2);
  for (const Partial& p : partials) {
    const double f = hz * p.ratio, level = gain * p.level * Audible(f);
    if (level == 0) continue;
    for (int i = 0; i < count; ++i) {
      const double t = double(i) / kRate;
      double env = std::exp(-t / p.decay);
      if (t < attack) env *= 0.5 - 0.5 * std::cos(kPi * t / attack);
      if (t > length - release) env *= (length - t) / release;
      int at = from + i;
      if (wrap) at = Wrapped(at, size);
      else if (at >= size) break;
      out[at] += level * env * std::sin(2 * kPi * f * t);
    }
  }
}

// A struck metal bar: partials at the ratios of a free bar, the high ones dying first.
void AddBell(Buffer& out, double start, double hz, double length, double gain, bool wrap = false) {
  const double d = length / 3;
  AddNote(out, start, hz, length, gain,
          {{1, 1, d}, {2.0, 0.4, d * 0.5}, {2.76, 0.3, d * 0.35}, {4.07, 0.16, d * 0.2}, {5.43, 0.08, d * 0.12}}, 0.003,
          wrap);
}

// A plucked string: harmonics falling off by `brightness`, the upper ones dying sooner.
void AddPluck(Buffer& out, double start, double hz, double length, double gain, double brightness, bool wrap = false) {
  std::vector<Partial> partials;
  double level = 1;
  for (int h = 1; h <= 12; ++h, level *= brightness) partials.push_back({double(h), level / h, length / (2 + h)});
  AddNote(out, start, hz, length, gain, partials, 0.004, wrap);
}

// A soft electric-piano tone for the melody.
void AddLead(Buffer& out, double start, double hz, double length, double gain, bool wrap = false) {
  AddNote(out, start, hz, length, gain, {{1, 1, 1.2}, {2, 0.3, 0.5}, {3, 0.1, 0.3}, {4, 0.04, 0.2}}, 0.01, wrap);
}

// A warm pad: three detuned voices of odd-heavy harmonics under a slow swell that rises and
// falls within its length, so chords follow one another without an edge.
void AddPad(Buffer& out, double start, double hz, double length, double gain, bool wrap = false) {
  const int from = int(std::lround(start * kRate)), count = int(length * kRate);
  const int size = int(out.size());
  for (double detune : {-0.18, 0.0, 0.18}) {
    for (int h = 1; h <= 6; ++h) {
      const double f = (hz + detune) * h, level = gain * Audible(f) / (h * h) / 3;
      for (int i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        const double swell = std::sin(kPi * t / length);
        int at = from + i;
        if (wrap) at = Wrapped(at, size);
        else if (at >= size) break;
        out[at] += level * swell * swell * std::sin(2 * kPi * f * t + h * detune);
      }
    }
  }
}

// A soft drum: a sine whose pitch falls from `high` to `low`.
void AddThump(Buffer& out, double start, double high, double low, double length, double gain, bool wrap = false) {
  const int from = int(std::lround(start * kRate)), count = int(length * kRate);
  const int size = int(out.size());
  double phase = 0;
  for (int i = 0; i < count; ++i) {
    const double t = double(i) / kRate;
    const double f = low + (high - low) * std::exp(-t / 0.03);
    phase += 2 * kPi * f / kRate;
    double env = std::exp(-t / (length / 4)) * std::min(1.0, t / 0.002);
    if (t > length - 0.01) env *= (length - t) / 0.01;
    int at = from + i;
    if (wrap) at = Wrapped(at, size);
    else if (at >= size) break;
    out[at] += gain * env * std::sin(phase);
  }
}

// A pitch glide from `from` to `to` Hz made of harmonics at `levels`; each harmonic is faded by
// where it is at that moment, so the glide never crosses the top.
void AddGlide(Buffer& out, double start, double from, double to, double length, double gain,
              const std::vector<double>& levels, double attack, double decay) {
  const int first = int(std::lround(start * kRate)), count = int(length * kRate);
  double phase = 0;
  for (int i = 0; i < count && first + i < int(out.size()); ++i) {
    const double t = double(i) / kRate;
    const double f = from * std::pow(to / from, t / length);
    phase += 2 * kPi * f / kRate;
    double v = 0;
    for (std::size_t h = 0; h < levels.size(); ++h)
      v += levels[h] * Audible(f * double(h + 1)) * std::sin(phase * double(h + 1));
    double env = std::exp(-t / decay);
    if (t < attack) env *= t / attack;
    if (t > length - 0.01) env *= std::max(0.0, (length - t) / 0.01);
    out[first + i] += gain * env * v;
  }
}

// Noise through a two-pole band filter whose centre moves from `low` to `high` Hz.
void AddNoise(Buffer& out, double start, double length, double gain, double low, double high, double attack,
              double decay, std::uint32_t seed) {
  Noise n{seed};
  const int first = int(std::lround(start * kRate)), count = int(length * kRate);
  double band = 0, lowPass = 0;
  for (int i = 0; i < count && first + i < int(out.size()); ++i) {
    const double t = double(i) / kRate;
    const double centre = low * std::pow(high / low, t / length);
    const double k = 2 * std::sin(kPi * std::min(centre, 0.2 * kRate) / kRate);
    // A state-variable filter: stable at these settings, band-pass output.
    const double highPass = n.Next() - lowPass - 0.7 * band;
    band += k * highPass;
    lowPass += k * band;
    double env = std::exp(-t / decay);
    if (t < attack) env *= t / attack;
    if (t > length - 0.01) env *= std::max(0.0, (length - t) / 0.01);
    out[first + i] += gain * env * band;
  }
}

// Odd harmonics falling as 1/h^2: a triangle wave without its aliasing top.
const std::vector<double> kTriangle = {1, 0, 1 / 9.0, 0, 1 / 25.0, 0, 1 / 49.0};

Buffer Silence(double seconds) { return Buffer(std::size_t(seconds * kRate), 0.0); }

Buffer ButtonClick() {
  Buffer b = Silence(0.06);
  AddGlide(b, 0, 1500, 1000, 0.06, 0.8, {1, 0.3, 0.1}, 0.001, 0.012);
  AddNoise(b, 0, 0.02, 0.5, 3000, 2000, 0.0005, 0.004, 0x2468ace);
  return b;
}

Buffer TileChoose() {
  Buffer b = Silence(0.14);
  // A small upward pop, from 620 Hz.
  AddGlide(b, 0, 620, 900, 0.14, 1.0, {0.7, 0.3, 0.07, 0.05, 0.03, 0.01}, 0.003, 0.035);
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
  AddNoise(b, 0, 0.5, 0.9, 400, 3500, 0.2, 0.25, 0x13579b);  // the whoosh opens up as it rises
  for (int i = 0; i < 4; ++i) AddBell(b, 0.25 + i * 0.06, NoteHz(86 + i * 3), 0.4, 0.16);
  return b;
}

Buffer StarLand() {
  Buffer b = Silence(0.25);
  // A light tick high above the tile sounds, so that three landing together do not crowd them.
  AddBell(b, 0, NoteHz(100), 0.22, 0.5);
  AddBell(b, 0.012, NoteHz(107), 0.2, 0.2);
  return b;
}

Buffer TargetDone() {
  Buffer b = Silence(0.8);
  AddBell(b, 0, NoteHz(79), 0.6, 0.3);
  AddBell(b, 0.09, NoteHz(84), 0.7, 0.35);
  AddPluck(b, 0.09, NoteHz(72), 0.7, 0.2, 0.5);
  for (int i = 0; i < 3; ++i) AddBell(b, 0.16 + i * 0.04, NoteHz(96 + 4 * i), 0.3, 0.08);
  return b;
}

Buffer Blast() {
  Buffer b = Silence(0.9);
  AddThump(b, 0, 160, 42, 0.9, 0.9);
  AddNoise(b, 0, 0.6, 1.6, 2500, 180, 0.002, 0.12, 0x5eed);
  AddNoise(b, 0, 0.05, 0.6, 5000, 3000, 0.0005, 0.01, 0xbadcafe);  // the crack at its start
  return b;
}

Buffer Warning() {
  Buffer b = Silence(0.75);
  // Two soft falling calls: heard over the music, never harsh.
  for (int i = 0; i < 2; ++i) {
    AddGlide(b, i * 0.36, NoteHz(81), NoteHz(77), 0.34, 0.8, kTriangle, 0.01, 0.16);
  }
  return b;
}

Buffer Win() {
  Buffer b = Silence(1.9);
  const int melody[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    AddPluck(b, i * 0.13, NoteHz(melody[i]), 0.9, 0.22, 0.6);
    AddBell(b, i * 0.13, NoteHz(melody[i] + 12), 0.6, 0.08);
  }
  for (int note : {60, 64, 67, 72}) AddPad(b, 0.45, NoteHz(note), 1.45, 0.09);
  return b;
}

Buffer Lose() {
  Buffer b = Silence(1.6);
  // Falling, in minor, and gentle: the player is asked to try again, not told off.
  const int melody[] = {67, 65, 63, 60};
  for (int i = 0; i < 4; ++i) AddPluck(b, i * 0.18, NoteHz(melody[i]), i == 3 ? 0.9 : 0.5, 0.25, 0.45);
  for (int note : {48, 55, 60, 63}) AddPad(b, 0.5, NoteHz(note), 1.1, 0.08);
  return b;
}

// The music: 28 bars in C at 100 beats a minute (67.2 s), in four sections: an opening with the
// arpeggio alone, a tune over the subdominant, the opening's chords with a tune of their own,
// and a four-bar turn in minor that leads back to the top. The loop ends on a bar line and every
// note that rings past the end carries on at the start, so the join is the same as any other
// bar line.
struct Chord {
  int notes[3];
  int root;
};
const Chord kC{{60, 64, 67}, 48}, kAm{{57, 60, 64}, 45}, kF{{57, 60, 65}, 41}, kG{{55, 59, 62}, 43},
    kDm{{57, 62, 65}, 38}, kEm{{55, 59, 64}, 40};
const Chord kBars[28] = {kC, kAm, kF, kG,  kC, kAm, kDm, kG,  kF,  kG, kEm, kAm, kF,  kG,
                         kC, kC,  kC, kAm, kF, kG,  kC,  kAm, kDm, kG, kAm, kF,  kDm, kG};
// The tunes: bar, eighth within the bar, note, length in eighths.
struct TuneNote {
  int bar, step, note, length;
};
const TuneNote kTune[] = {
    // the second section
    {8, 0, 77, 2},
    {8, 2, 81, 2},
    {8, 4, 84, 4},
    {9, 0, 83, 2},
    {9, 2, 81, 2},
    {9, 4, 79, 4},
    {10, 0, 79, 2},
    {10, 2, 76, 2},
    {10, 4, 71, 2},
    {10, 6, 76, 2},
    {11, 0, 72, 4},
    {11, 4, 76, 2},
    {11, 6, 81, 2},
    {12, 0, 81, 2},
    {12, 2, 79, 2},
    {12, 4, 77, 2},
    {12, 6, 76, 2},
    {13, 0, 74, 2},
    {13, 2, 76, 2},
    {13, 4, 79, 4},
    {14, 0, 76, 2},
    {14, 2, 74, 2},
    {14, 4, 72, 4},
    {15, 0, 72, 6},
    // the third
    {16, 0, 76, 2},
    {16, 2, 79, 2},
    {16, 4, 84, 4},
    {17, 0, 81, 2},
    {17, 2, 79, 2},
    {17, 4, 76, 4},
    {18, 0, 77, 2},
    {18, 2, 76, 2},
    {18, 4, 74, 2},
    {18, 6, 72, 2},
    {19, 0, 74, 6},
    {20, 0, 76, 2},
    {20, 2, 79, 2},
    {20, 4, 84, 2},
    {20, 6, 86, 2},
    {21, 0, 88, 4},
    {21, 4, 84, 4},
    {22, 0, 86, 2},
    {22, 2, 84, 2},
    {22, 4, 81, 2},
    {22, 6, 77, 2},
    {23, 0, 79, 8},
    // the turn, lower, on bells
    {24, 0, 69, 4},
    {24, 4, 72, 4},
    {25, 0, 77, 4},
    {25, 4, 76, 4},
    {26, 0, 74, 4},
    {26, 4, 72, 2},
    {26, 6, 74, 2},
    {27, 0, 71, 4},
    {27, 4, 74, 2},
    {27, 6, 79, 2},
};

Buffer Music() {
  constexpr double beat = 60.0 / 100.0, eighth = beat / 2, bar = 4 * beat;
  constexpr int bars = sizeof(kBars) / sizeof(kBars[0]);
  Buffer b = Silence(bars * bar);
  const int arpeggio[8] = {0, 1, 2, 1, 0, 2, 1, 2};
  for (int i = 0; i < bars; ++i) {
    const Chord& chord = kBars[i];
    const double at = i * bar;
    for (int note : chord.notes) AddPad(b, at - 0.3, NoteHz(note), bar + 0.6, 0.05, true);
    AddPluck(b, at, NoteHz(chord.root), 2 * beat, 0.2, 0.35, true);
    AddPluck(b, at + 2 * beat, NoteHz(chord.root), beat, 0.14, 0.35, true);
    AddPluck(b, at + 3 * beat, NoteHz(chord.root + 7), beat, 0.14, 0.35, true);
    for (int step = 0; step < 8; ++step) {
      const double accent = step % 2 == 0 ? 1.0 : 0.7;
      const int octave = i >= 8 && i < 24 ? 12 : 12 + 12 * (step == 4);
      AddPluck(b, at + step * eighth, NoteHz(chord.notes[arpeggio[step]] + octave), 1.0, 0.06 * accent, 0.45, true);
    }
    // A soft pulse under the tunes, none in the opening.
    if (i >= 8) {
      AddThump(b, at, 110, 50, 0.35, 0.22, true);
      AddThump(b, at + 2 * beat, 110, 50, 0.35, 0.16, true);
    }
  }
  for (const TuneNote& n : kTune) {
    const double at = n.bar * bar + n.step * eighth, length = n.length * eighth + 0.25;
    if (n.bar >= 24) AddBell(b, at, NoteHz(n.note), length + 0.4, 0.12, true);
    else AddLead(b, at, NoteHz(n.note), length, 0.13, true);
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
  // Peaks leave the mix room: a set cleared sounds its pop, three stars and perhaps a target at once.
  const Sound sounds[] = {
      {"buttonClick", ButtonClick, 0.45, false},
      {"tileChoose", TileChoose, 0.5, false},
      {"tileRemove", TileRemove, 0.55, false},
      {"propUse", PropUse, 0.6, false},
      {"starLand", StarLand, 0.2, false},
      {"targetDone", TargetDone, 0.55, false},
      {"blast", Blast, 0.7, false},
      {"warning", Warning, 0.5, false},
      {"win", Win, 0.65, false},
      {"lose", Lose, 0.6, false},
      {"bg", Music, 0.8, true},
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
