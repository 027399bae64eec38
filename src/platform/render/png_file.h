#pragma once
#include <cstdint>
#include <functional>
#include <string>

// Writes a picture to a PNG file a band of rows at a time, so that a screenshot of the window
// never holds a whole second copy of the frame (nor a third, converted for the encoder).
class PngFile {
 public:
  // Fills `rows` rows from `first` (counted from the top) as RGBA bytes, `width` pixels each;
  // false stops the writing.
  using ReadRows = std::function<bool(int first, int rows, std::uint32_t* rgba)>;

  // Writes a width x height picture with alpha to `file`, reading it band by band; false, with
  // the reason in `error`, when it cannot (the file is then removed).
  static bool Write(const std::string& file, int width, int height, const ReadRows& read, std::string& error);
};
