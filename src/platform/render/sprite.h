#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/texture_source.h"

// A picture loaded from an SVG or PNG file. It holds the file's bytes; the renderer rasterises
// it at the size it is drawn (SVG) or scales the bitmap (PNG), and caches the result.
class Sprite : public TextureSource {
 public:
  enum class Format { Svg, Png };

  // Null when the file is missing or is neither an SVG nor a PNG.
  static std::shared_ptr<Sprite> Load(const std::filesystem::path& file, std::string name);
  static std::shared_ptr<Sprite> FromBytes(std::vector<unsigned char> bytes, Format format, std::string name);

  Vec2 naturalSize() const override { return size_; }
  Format format() const { return format_; }
  const std::vector<unsigned char>& bytes() const { return bytes_; }
  // The resource name it was loaded under ("Tiles/0"), for lookups by file name.
  const std::string& name() const { return name_; }
  // A hash of the file's bytes: a kept raster made from other bytes is stale.
  std::uint64_t contentHash() const { return contentHash_; }

 private:
  std::vector<unsigned char> bytes_;
  Format format_ = Format::Png;
  Vec2 size_;
  std::string name_;
  std::uint64_t contentHash_ = 0;
};
