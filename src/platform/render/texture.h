#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/sprite.h"

// A picture shown whole by a raw image. It loads and draws like a sprite (SVG or PNG); the
// separate type keeps raw-image fields and localised-texture lookups apart from sprites.
class Texture : public Sprite {
 public:
  static std::shared_ptr<Texture> Load(const std::filesystem::path& file, std::string name);
};
