/*
 * Converts a typed window size to checked numbers and back, and fits a 9:16 window into a given
 * area. Parse splits the text at the first x, has ParseSide read both halves, then checks their
 * range; error is set only on failure.
 */
#include "platform/app/window_size.h"

#include <algorithm>
#include <charconv>

namespace {
// The board is laid out for a phone held upright.
constexpr int kShapeWide = 9;
constexpr int kShapeTall = 16;

// A whole number of pixels: digits only, no sign, no spaces.
std::optional<int> ParseSide(std::string_view text) {
  int value = 0;
  if (text.empty() || text.size() > 6) return std::nullopt;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Stopping before the end means stray characters: in "720x12x8" the second half is "12x8", which
  // is refused here.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}
}  // namespace

std::optional<WindowSize> WindowSize::Parse(std::string_view text, std::string& error) {
  const std::size_t cross = text.find('x');
  std::optional<int> width = cross == std::string_view::npos ? std::nullopt : ParseSide(text.substr(0, cross));
  std::optional<int> height = cross == std::string_view::npos ? std::nullopt : ParseSide(text.substr(cross + 1));
  if (!width || !height) {
    error = "expected WIDTHxHEIGHT in pixels, e.g. 720x1280";
    return std::nullopt;
  }
  for (int side : {*width, *height}) {
    if (side >= kMinSide && side <= kMaxSide) continue;
    error = "each side must be " + std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) + " pixels";
    return std::nullopt;
  }
  return WindowSize{*width, *height};
}

WindowSize WindowSize::TallestPortraitIn(int width, int height) {
  // The smaller of the two limits wins: 1920 x 1080 allows 3413 by width but 1080 by height,
  // giving 607 x 1080. Division rounds down, so neither side exceeds the space given.
  const int tall = std::min(height, width * kShapeTall / kShapeWide);
  return {tall * kShapeWide / kShapeTall, tall};
}

std::string WindowSize::ToText() const { return std::to_string(width) + "x" + std::to_string(height); }
