// The floor of this stack: a window of the game's size with the game's renderer flags, cleared
// and presented every frame, nothing else. Timed from outside by the present probe, it says
// what any SDL program pays for a window here, so the game's figures can be read as ratios.
//   bare_window [WIDTH HEIGHT [SECONDS]]
#include <cstdlib>

#include <SDL2/SDL.h>

int main(int argc, char** argv) {
  const int width = argc > 2 ? std::atoi(argv[1]) : 450, height = argc > 2 ? std::atoi(argv[2]) : 800;
  const double seconds = argc > 3 ? std::atof(argv[3]) : 8;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (!renderer) return 1;
  const Uint64 end = SDL_GetTicks64() + Uint64(seconds * 1000);
  for (bool running = true; running && SDL_GetTicks64() < end;) {
    for (SDL_Event e; SDL_PollEvent(&e);) running = running && e.type != SDL_QUIT;
    SDL_SetRenderDrawColor(renderer, 40, 90, 160, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
