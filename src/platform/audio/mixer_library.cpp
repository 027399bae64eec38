#include "platform/audio/mixer_library.h"

#include "platform/system/shared_library.h"

namespace {
// The name SDL_mixer 2 is installed under on every Linux system, its package's included.
constexpr const char* kLibraryName = "libSDL2_mixer-2.0.so.0";

const MixerLibrary* loaded = nullptr;
}  // namespace

bool MixerLibrary::Resolve(const SharedLibrary& library, std::string& error) {
  return library.Take("Mix_Init", Init, error) && library.Take("Mix_Quit", Quit, error) &&
         library.Take("Mix_OpenAudioDevice", OpenAudioDevice, error) &&
         library.Take("Mix_CloseAudio", CloseAudio, error) && library.Take("Mix_QuerySpec", QuerySpec, error) &&
         library.Take("Mix_AllocateChannels", AllocateChannels, error) &&
         library.Take("Mix_SetPostMix", SetPostMix, error) &&
         library.Take("Mix_RegisterEffect", RegisterEffect, error) &&
         library.Take("Mix_UnregisterAllEffects", UnregisterAllEffects, error) &&
         library.Take("Mix_Volume", Volume, error) && library.Take("Mix_PlayChannel", PlayChannel, error) &&
         library.Take("Mix_Playing", Playing, error) && library.Take("Mix_HaltChannel", HaltChannel, error) &&
         library.Take("Mix_LoadWAV_RW", LoadWAV_RW, error) && library.Take("Mix_QuickLoad_RAW", QuickLoad_RAW, error) &&
         library.Take("Mix_FreeChunk", FreeChunk, error) && library.Take("Mix_LoadMUS_RW", LoadMUS_RW, error) &&
         library.Take("Mix_FreeMusic", FreeMusic, error) && library.Take("Mix_PlayMusic", PlayMusic, error) &&
         library.Take("Mix_VolumeMusic", VolumeMusic, error) && library.Take("Mix_PlayingMusic", PlayingMusic, error) &&
         library.Take("Mix_HaltMusic", HaltMusic, error);
}

const MixerLibrary* MixerLibrary::Load(std::string& error) {
  if (loaded) return loaded;
  // Asked again after a failure, it tries again: the answer is the same, and the output asks
  // only once a run unless it is closed and opened again.
  SharedLibrary library;
  if (!library.Open(kLibraryName, error)) return nullptr;
  static MixerLibrary functions;
  if (!functions.Resolve(library, error)) {
    library.Close();
    return nullptr;
  }
  loaded = &functions;  // kept open for the rest of the run: its mixing thread runs its code
  return loaded;
}

const MixerLibrary& MixerLibrary::get() { return *loaded; }
