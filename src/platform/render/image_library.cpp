#include "platform/render/image_library.h"

#include <dlfcn.h>

namespace {
// The name SDL_image 2 is installed under on every Linux system, its package's included.
constexpr const char* kLibraryName = "libSDL2_image-2.0.so.0";

template <typename Function>
bool Take(void* library, const char* name, Function& function, std::string& error) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (!function) error = std::string(kLibraryName) + " has no " + name;
  return function != nullptr;
}
}  // namespace

const ImageLibrary* ImageLibrary::Load(std::string& error) {
  static const ImageLibrary* loaded = nullptr;
  if (loaded) return loaded;
  // Bound lazily, as the libraries linked at exec are: binding all of them at once took longer.
  void* library = dlopen(kLibraryName, RTLD_LAZY | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    error = why ? why : std::string(kLibraryName) + ": cannot be loaded";
    return nullptr;
  }
  static ImageLibrary functions;
  if (!Take(library, "IMG_LoadPNG_RW", functions.LoadPNG_RW, error) ||
      !Take(library, "IMG_LoadSizedSVG_RW", functions.LoadSizedSVG_RW, error) ||
      !Take(library, "IMG_SavePNG", functions.SavePNG, error)) {
    dlclose(library);
    return nullptr;
  }
  loaded = &functions;
  return loaded;
}
