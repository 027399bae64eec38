// The floor of this stack: a window of the game's size with the game's renderer flags, cleared
// and presented every frame, nothing else. Timed from outside by the present probe, it says
// what any SDL program pays for a window here, so the game's figures can be read as ratios.
// With "software" it draws as the game does where the display's OpenGL is a software
// rasteriser: SDL's software renderer straight into the window, paced to 60 frames a second as
// the game's frame limiter paces it (that renderer waits for no refresh).
//   bare_window [WIDTH HEIGHT [SECONDS [software]]]
#include <cstdlib>
#include <cstring>

#include <SDL2/SDL.h>

int main(int argc, char** argv) {
  const int width = argc > 2 ? std::atoi(argv[1]) : 450, height = argc > 2 ? std::atoi(argv[2]) : 800;
  const double seconds = argc > 3 ? std::atof(argv[3]) : 8;
  const bool software = argc > 4 && std::strcmp(argv[4], "software") == 0;
  if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  const Uint32 flags = software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, flags) : nullptr;
  if (!renderer) return 1;
  const Uint64 start = SDL_GetTicks64(), end = start + Uint64(seconds * 1000);
  for (Uint64 frame = 1; SDL_GetTicks64() < end; ++frame) {
    bool running = true;
    for (SDL_Event e; SDL_PollEvent(&e);) running = running && e.type != SDL_QUIT;
    if (!running) break;
    SDL_SetRenderDrawColor(renderer, 40, 90, 160, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    const Uint64 due = start + frame * 1000 / 60;
    if (software && SDL_GetTicks64() < due) SDL_Delay(static_cast<Uint32>(due - SDL_GetTicks64()));
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
