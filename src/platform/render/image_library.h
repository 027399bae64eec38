#pragma once
#include <string>

#include <SDL2/SDL_image.h>

// SDL_image's functions as the engine uses them, taken from the library the first time a picture
// is decoded or a screenshot written, instead of being linked into the program: with its TIFF,
// WebP and JPEG decoders and what they need, it is a good part of what the program would load at
// exec, and a start whose pictures all come rasterised from the cache (RasterStore) needs none
// of it.
class ImageLibrary {
 public:
  // Opens the library once and keeps it for the rest of the run; null, with the reason in
  // `error`, when it or one of its functions is not there.
  static const ImageLibrary* Load(std::string& error);

  decltype(&::IMG_LoadPNG_RW) LoadPNG_RW = nullptr;
  decltype(&::IMG_LoadSizedSVG_RW) LoadSizedSVG_RW = nullptr;
  decltype(&::IMG_SavePNG) SavePNG = nullptr;
};
