#include "platform/audio/mixer_library.h"

#include <dlfcn.h>

namespace {
// The name SDL_mixer 2 is installed under on every Linux system, its package's included.
constexpr const char* kLibraryName = "libSDL2_mixer-2.0.so.0";

template <typename Function>
bool Take(void* library, const char* name, Function& function, std::string& error) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (!function) error = std::string(kLibraryName) + " has no " + name;
  return function != nullptr;
}

const MixerLibrary* loaded = nullptr;
}  // namespace

bool MixerLibrary::Resolve(void* library, std::string& error) {
  return Take(library, "Mix_Init", Init, error) && Take(library, "Mix_Quit", Quit, error) &&
         Take(library, "Mix_OpenAudioDevice", OpenAudioDevice, error) &&
         Take(library, "Mix_CloseAudio", CloseAudio, error) && Take(library, "Mix_QuerySpec", QuerySpec, error) &&
         Take(library, "Mix_AllocateChannels", AllocateChannels, error) &&
         Take(library, "Mix_SetPostMix", SetPostMix, error) &&
         Take(library, "Mix_RegisterEffect", RegisterEffect, error) &&
         Take(library, "Mix_UnregisterAllEffects", UnregisterAllEffects, error) &&
         Take(library, "Mix_Volume", Volume, error) && Take(library, "Mix_PlayChannel", PlayChannel, error) &&
         Take(library, "Mix_Playing", Playing, error) && Take(library, "Mix_HaltChannel", HaltChannel, error) &&
         Take(library, "Mix_LoadWAV_RW", LoadWAV_RW, error) &&
         Take(library, "Mix_QuickLoad_RAW", QuickLoad_RAW, error) && Take(library, "Mix_FreeChunk", FreeChunk, error) &&
         Take(library, "Mix_LoadMUS_RW", LoadMUS_RW, error) && Take(library, "Mix_FreeMusic", FreeMusic, error) &&
         Take(library, "Mix_PlayMusic", PlayMusic, error) && Take(library, "Mix_VolumeMusic", VolumeMusic, error) &&
         Take(library, "Mix_PlayingMusic", PlayingMusic, error) && Take(library, "Mix_HaltMusic", HaltMusic, error);
}

const MixerLibrary* MixerLibrary::Load(std::string& error) {
  if (loaded) return loaded;
  // Asked again after a failure, it tries again: the answer is the same, and the output asks
  // only once a run unless it is closed and opened again.
  // Bound lazily, as the libraries linked at exec are: binding all of them at once took longer.
  void* library = dlopen(kLibraryName, RTLD_LAZY | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    error = why ? why : std::string(kLibraryName) + ": cannot be loaded";
    return nullptr;
  }
  static MixerLibrary functions;
  if (!functions.Resolve(library, error)) {
    dlclose(library);
    return nullptr;
  }
  loaded = &functions;  // kept open for the rest of the run: its mixing thread runs its code
  return loaded;
}

const MixerLibrary& MixerLibrary::get() { return *loaded; }
