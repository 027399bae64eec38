#include "platform/audio/sound_file_header.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {
using Bytes = std::vector<unsigned char>;

bool Has(const Bytes& b, std::size_t at, std::string_view text) {
  return b.size() >= at + text.size() && std::memcmp(b.data() + at, text.data(), text.size()) == 0;
}

std::uint64_t Little(const Bytes& b, std::size_t at, int size) {
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | b[at + std::size_t(i)];
  return value;
}

// The encodings SDL's WAV reader decodes: PCM, MS ADPCM, IEEE float, A-law, mu-law, IMA ADPCM
// and the extensible header that wraps them.
bool KnownWavEncoding(std::uint64_t code) {
  for (std::uint64_t known : {0x1, 0x2, 0x3, 0x6, 0x7, 0x11, 0xFFFE})
    if (code == known) return true;
  return false;
}

std::optional<SoundFileHeader> ReadWav(const Bytes& b, std::string& why) {
  std::uint64_t bytesPerSecond = 0, dataBytes = 0;
  bool format = false, data = false;
  // Chunks follow the 12-byte RIFF header, each an id, a size and its bytes padded to even.
  for (std::size_t at = 12; at + 8 <= b.size() && !(format && data);) {
    std::uint64_t size = Little(b, at + 4, 4);
    std::size_t body = at + 8;
    if (Has(b, at, "fmt ")) {
      if (size < 16 || body + 16 > b.size()) break;
      if (!KnownWavEncoding(Little(b, body, 2))) {
        why = "a WAV encoding the mixer cannot decode";
        return std::nullopt;
      }
      bytesPerSecond = Little(b, body + 8, 4);
      format = Little(b, body + 2, 2) > 0 && Little(b, body + 4, 4) > 0 && bytesPerSecond > 0;
    } else if (Has(b, at, "data")) {
      dataBytes = std::min<std::uint64_t>(size, b.size() - body);
      data = true;
    }
    at = body + std::size_t(size) + (size & 1);
  }
  if (!format || !data) {
    why = "a WAV file without its format or its samples";
    return std::nullopt;
  }
  return SoundFileHeader{SoundFileHeader::Format::Wav, float(double(dataBytes) / double(bytesPerSecond))};
}

// An Ogg page starts "OggS", version 0; its granule position (the samples up to its end) is at
// byte 6, its segment count at 26; the first page's packet is the Vorbis identification header.
std::optional<SoundFileHeader> ReadOgg(const Bytes& b, std::string& why) {
  constexpr std::size_t kPageHeader = 27;
  if (b.size() < kPageHeader || b[4] != 0 || b.size() < kPageHeader + b[26]) {
    why = "an Ogg file cut short";
    return std::nullopt;
  }
  std::size_t packet = kPageHeader + b[26];
  if (!Has(b, packet, "\x01vorbis") || b.size() < packet + 16) {
    why = "an Ogg file that holds no Vorbis sound";
    return std::nullopt;
  }
  std::uint64_t rate = Little(b, packet + 12, 4);
  if (b[packet + 11] == 0 || rate == 0) {
    why = "a Vorbis stream without channels or a sample rate";
    return std::nullopt;
  }
  // The length is the granule position of the last page; a page that ends no packet has none
  // (all ones), read as an unknown length.
  std::uint64_t samples = 0;
  for (std::size_t at = b.size() - kPageHeader + 1; at-- > 0;) {
    if (!Has(b, at, "OggS") || b[at + 4] != 0) continue;
    samples = Little(b, at + 6, 8);
    break;
  }
  if (samples == ~std::uint64_t(0)) samples = 0;
  return SoundFileHeader{SoundFileHeader::Format::OggVorbis, float(double(samples) / double(rate))};
}
}  // namespace

std::optional<SoundFileHeader> SoundFileHeader::Read(const Bytes& bytes, std::string& why) {
  if (bytes.empty()) {
    why = "the sound file is empty";
    return std::nullopt;
  }
  if (Has(bytes, 0, "RIFF") && Has(bytes, 8, "WAVE")) return ReadWav(bytes, why);
  if (Has(bytes, 0, "OggS")) return ReadOgg(bytes, why);
  why = "not a WAV or OGG sound";
  return std::nullopt;
}
