#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct SDL_Renderer;
struct SDL_Window;

// How a window is drawn. A display's OpenGL is the way wherever it has a graphics chip behind
// it. Where its only driver is a software rasteriser, drawing through it costs far more than the
// engine's own software drawing into the window's shared image: the driver loads a compiler,
// compiles shaders at the first picture, wakes a thread per core every frame and keeps tens of
// megabytes, to do on the CPU what the software renderer does there directly.
enum class RendererKind { Auto, Gpu, Software };

// Makes the window's renderer for a choice, and for Auto remembers a display whose OpenGL turned
// out to be a software rasteriser, so the next runs go straight to software drawing without
// loading the driver. The finding is checked again after a week, so a graphics driver installed
// later is found.
class RendererPicker {
 public:
  static constexpr std::int64_t kRecheckSeconds = 7 * 24 * 3600;

  // `recordFile` holds the finding between runs; empty keeps none.
  RendererPicker(RendererKind kind, std::string recordFile);

  // The window's renderer (null, with SDL's error, when none can be made); `now` is the wall
  // clock in seconds, for the finding's age.
  SDL_Renderer* Create(SDL_Window* window, std::int64_t now);

  // The choice a word names ("auto", "gpu", "software"), if it names one.
  static std::optional<RendererKind> Parse(std::string_view word);
  // Whether an OpenGL renderer string names a driver that rasterises on the CPU.
  static bool IsSoftwareRasteriser(std::string_view glRenderer);

  // The remembered software rasteriser's name, if the record says this video driver's OpenGL
  // was found to be one less than a week before `now`. A record that cannot be read is told in
  // one line naming the file and passed over.
  std::optional<std::string> Remembered(std::string_view videoDriver, std::int64_t now) const;
  // Writes the finding; a failure is told and costs only the next run's check.
  void Remember(std::string_view videoDriver, std::int64_t now, std::string_view glRenderer) const;

 private:
  SDL_Renderer* CreateSoftware(SDL_Window* window) const;
  SDL_Renderer* CreateGpu(SDL_Window* window) const;

  RendererKind kind_;
  std::string recordFile_;
};
