#pragma once

struct SDL_Texture;

// Where a picture lies on the texture that holds it: the whole of a texture of its own, or its
// place on a shared page of the picture atlas. Pixels of the texture, y down.
struct TextureRegion {
  SDL_Texture* texture = nullptr;
  int x = 0, y = 0, w = 0, h = 0;
  int textureWidth = 0, textureHeight = 0;

  bool wholeTexture() const { return x == 0 && y == 0 && w == textureWidth && h == textureHeight; }
};
