#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/app/app_options.h"
#include "platform/app/frame_limiter.h"
#include "platform/app/replay_file.h"
#include "platform/ui/pointer_event.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;
class Clock;
class Engine;
class FrameStats;
class Renderer;
class ReplayRecorder;
class StatsOverlay;
class SteppedClock;

// The program around the engine: the window, the renderer and the frame loop. It owns the
// engine, so that everything the scene made for the window is gone before the window is.
// Headless, the window is never shown, no display is needed (the dummy video driver is chosen
// when none is set) and drawing is done in software, so that runs give the same pixels on
// every machine. On a fixed step the run keeps its own clock, which moves with the frames
// (Clock::current() while the application lives). A run can be recorded to a replay file, and
// a replay played back in place of the window's input. A window on real time is held to the
// display's refresh rate; headless and fixed-step runs go as fast as the machine allows.
class Application {
 public:
  // With a replay, the run is the recorded one: its step, length, window size and clock start,
  // and its input events, each at its frame, in place of anyone else's.
  explicit Application(AppOptions options, std::optional<ReplayFile> replay = std::nullopt);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Starts the video system and opens the window and its renderer. False, after one line
  // saying why, when that is impossible. Safe to call again once open.
  bool Open();
  bool isOpen() const { return renderer_ != nullptr; }

  Engine& engine() { return *engine_; }
  const AppOptions& options() const { return options_; }
  // For the engine's own screens that draw over the scene with the window's renderer; null
  // until open.
  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }

  // Mouse and touch contacts, in world units, as the events arrive (before the frame's input
  // stage). The input system is connected here.
  std::function<void(const PointerEvent&)> onPointer;
  // Every event the window reports, before the application handles it.
  std::function<void(const SDL_Event&)> onWindowEvent;
  // Runs after each engine frame, before the frame is shown or kept in a screenshot, so what it
  // draws lies over the scene.
  std::function<void()> afterFrame;
  // The window took a new size, in pixels: the player resized it (or a replay did).
  std::function<void(int width, int height)> onResized;

  // Opens the window if needed, then runs frames until it is closed or the given number of frames
  // has run, writing the screenshot of the last frame when one was asked for. The exit code:
  // 0, or 1 when the window could not be opened or the screenshot not written. Headless, where
  // nobody sees a frame, only the one the screenshot keeps is drawn: drawing in software costs
  // thousands of times what the rest of a frame does, and nothing in the game depends on it.
  // With --stats, every frame is drawn (headless too), the first one presented is told on
  // standard output as it happens, and the frame figures at the end.
  int Run();
  // Handles the pending window and input events (a replay's events of the frame instead), then
  // runs one engine frame of `deltaSeconds` (the fixed step when one is forced), which tells the
  // AppEvents listeners what the window reported. False once a quit was asked for, by the window
  // or posted to AppEvents.
  bool Step(float deltaSeconds);
  // Writes the run to `file` from here on (see replay_file.h): the seed, the step, the clock's
  // start, the language, the window's size, the preference store as it stands, then every input
  // event, and when Run ends, the frames run. Opens the window if needed; call it before the
  // first frame, on a fixed step. False, after a line saying why, when it cannot.
  bool Record(const std::string& file);
  // Shows the frame just drawn.
  void Present();
  // The frame figures, measured from the first call on (--stats or the first F3); null before.
  const FrameStats* stats() const { return stats_.get(); }
  // Starts measuring the frame figures, if not yet; F3 calls it too.
  void StartStats();
  // Shows or hides the live frame figures over the game, as F3 does.
  void ToggleStatsOverlay();
  // Writes the frame just drawn (before it is presented) to a PNG file.
  bool SaveScreenshot(const std::string& file);
  // Frames are drawn while this is on (the default once open). A long headless run that only
  // wants its last frame switches it off until then; switching it on again draws afresh.
  void SetDrawing(bool on);
  // Tells the player about an error that stops the game: a message box when there is a window
  // on screen, else nothing (the caller has written the line to standard error).
  void ShowFatalError(const std::string& line);

 private:
  void HandleEvent(const SDL_Event& event);
  void HandleWindowEvent(std::uint8_t event);
  void RunOnGameTime();
  void EndAfterThisFrame();
  void PlayBack();
  void WatchReplay(const SDL_Event& event);
  void UpdateScreenSize();
  // The tallest window of the game's shape in the display's usable area, when it can be told.
  void FitWindowToDisplay();
  // Where the window remembers that the display's OpenGL rasterises in software; empty keeps nothing.
  static std::string RendererRecordFile();
  int TouchPointer(std::int64_t finger, bool release);
  void Fail(const std::string& line);
  // False, after its one line, when video started on a driver that shows nothing.
  bool HasDisplay();
  // Headless, nobody sees a frame; --stats wants the cost of drawn frames, so it draws them all.
  bool drawsOnlyTheLastFrame() const { return options_.headless && !options_.stats; }
  // A window on the wall clock is paced; a run on game time is as fast as it can be.
  bool paced() const { return !options_.headless && !clock_; }
  double DisplayRefreshRate() const;
  void PresentTimed();
  void TellFirstFrame();

  AppOptions options_;
  std::optional<ReplayFile> replay_;
  std::size_t replayNext_ = 0;
  std::unique_ptr<ReplayRecorder> recorder_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool videoStarted_ = false;
  bool quitRequested_ = false;
  bool drawing_ = true;
  std::unordered_map<std::int64_t, int> touches_;
  std::unique_ptr<SteppedClock> clock_;
  Clock* previousClock_ = nullptr;
  std::unique_ptr<Engine> engine_;
  FrameLimiter limiter_;
  std::unique_ptr<FrameStats> stats_;
  std::unique_ptr<StatsOverlay> overlay_;
  bool firstFrameTold_ = false;
};
