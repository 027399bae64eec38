#pragma once
#include <optional>
#include <string>
#include <string_view>

// A window's size in pixels, written as the player types it: "1280x720".
struct WindowSize {
  // Smaller than this, the board's tiles are too small to tap; larger, no display shows it.
  static constexpr int kMinSide = 120;
  static constexpr int kMaxSide = 16384;

  int width = 0;
  int height = 0;

  // "WxH" with two whole numbers of pixels in range; nothing for anything else, with `error`
  // saying what was wrong.
  static std::optional<WindowSize> Parse(std::string_view text, std::string& error);
  // The tallest window of the game's 9:16 shape that fits in `width` x `height` pixels.
  static WindowSize TallestPortraitIn(int width, int height);
  std::string ToText() const;

  bool operator==(const WindowSize&) const = default;
};
