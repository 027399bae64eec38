/*
 * Loads a picture as a sprite and copies that into a new Texture; null when loading fails.
 */
#include "platform/render/texture.h"

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& file, std::string name) {
  std::shared_ptr<Sprite> sprite = Sprite::Load(file, std::move(name));
  if (!sprite) return nullptr;
  auto texture = std::make_shared<Texture>();
  static_cast<Sprite&>(*texture) = *sprite;
  return texture;
}
