#pragma once
#include <string>

#include <SDL_mixer.h>

// SDL_mixer's functions as the sound output uses them, taken from the library when the output
// first opens instead of being linked into the program: the mixer and the decoders it brings
// (MIDI, tracker music, FLAC, MP3, Opus and what they need in turn) take longer to load at exec
// than every other library of the game together, and the first frame, shown before the output
// opens, needs none of them.
class SharedLibrary;

class MixerLibrary {
 public:
  // Opens the library once and keeps it for the rest of the run; null, with the reason in
  // `error`, when it or one of its functions is not there.
  static const MixerLibrary* Load(std::string& error);
  // The library Load opened: only where the sound output is open.
  static const MixerLibrary& get();

  decltype(&::Mix_Init) Init = nullptr;
  decltype(&::Mix_Quit) Quit = nullptr;
  decltype(&::Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_SetPostMix) SetPostMix = nullptr;
  decltype(&::Mix_RegisterEffect) RegisterEffect = nullptr;
  decltype(&::Mix_UnregisterAllEffects) UnregisterAllEffects = nullptr;
  decltype(&::Mix_Volume) Volume = nullptr;
  decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&::Mix_Playing) Playing = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&::Mix_LoadMUS_RW) LoadMUS_RW = nullptr;
  decltype(&::Mix_FreeMusic) FreeMusic = nullptr;
  decltype(&::Mix_PlayMusic) PlayMusic = nullptr;
  decltype(&::Mix_VolumeMusic) VolumeMusic = nullptr;
  decltype(&::Mix_PlayingMusic) PlayingMusic = nullptr;
  decltype(&::Mix_HaltMusic) HaltMusic = nullptr;

 private:
  bool Resolve(const SharedLibrary& library, std::string& error);
};
