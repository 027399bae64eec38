/*
 * Looks up three SDL_image functions at run time and hands out one shared table of their pointers.
 */
#include "platform/render/image_library.h"

#include "platform/system/shared_library.h"

namespace {
// The name SDL_image 2 is installed under on every Linux system, its package's included.
constexpr const char* kLibraryName = "libSDL2_image-2.0.so.0";
}  // namespace

const ImageLibrary* ImageLibrary::Load(std::string& error) {
  // Set only after all three lookups succeed, so a failed load is tried again on the next call.
  static const ImageLibrary* loaded = nullptr;
  if (loaded) return loaded;
  SharedLibrary library;
  if (!library.Open(kLibraryName, error)) return nullptr;
  static ImageLibrary functions;
  // Stops at the first missing function; the partly filled table is never returned.
  if (!library.Take("IMG_LoadPNG_RW", functions.LoadPNG_RW, error) ||
      !library.Take("IMG_LoadSizedSVG_RW", functions.LoadSizedSVG_RW, error) ||
      !library.Take("IMG_SavePNG", functions.SavePNG, error)) {
    library.Close();
    return nullptr;
  }
  loaded = &functions;
  return loaded;
}
