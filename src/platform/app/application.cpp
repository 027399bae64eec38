#include "platform/app/application.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include <SDL2/SDL.h>

#include "platform/app/frame_stats.h"
#include "platform/app/renderer_picker.h"
#include "platform/app/replay_recorder.h"
#include "platform/app/stats_overlay.h"
#include "platform/app/window_size.h"
#include "platform/audio/audio_device.h"
#include "platform/base/random.h"
#include "platform/render/raster_store.h"
#include "platform/scene/engine.h"
#include "platform/scene/screen.h"
#include "platform/scene/time.h"
#include "platform/system/log.h"
#include "platform/system/preference_store.h"
#include "platform/system/stepped_clock.h"
#include "platform/system/system_info.h"
#include "platform/ui/app_events.h"
#include "platform/ui/input_service.h"
#include "platform/ui/renderer.h"

namespace {

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// SDL's video drivers that show nothing on a screen.
bool DrawsNowhere(const char* driver) {
  return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

// Taken while the program's static data is made, after the shared libraries are loaded and
// before main(): what --stats counts the first frame from.
const double programStart = SteadySeconds();

// No SDL timer: the game calls none, and its subsystem starts a thread at once. While the
// process still has one thread the C library reads files without locking them, and the X
// connection reads the keyboard's compose table (half a megabyte, a character at a time) as the
// video system starts: with the timer's thread alive that reading took 5 ms longer.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

}  // namespace

Application::Application(AppOptions options, std::optional<ReplayFile> replay)
    : options_(std::move(options)), replay_(std::move(replay)), engine_(std::make_unique<Engine>()) {
  if (replay_) replay_->ApplyTo(options_);
  // The input services come first, so that a frame tells what the window reported before any
  // other service runs, in the same order in every run.
  AppEvents& events = engine_->service<AppEvents>();
  InputService& input = engine_->service<InputService>();
  events.SetReplaying(replay_.has_value());
  input.SetReplaying(replay_.has_value());
  if (options_.fixedDeltaTime > 0) RunOnGameTime();
  // A quit posted by the game or a test ends the run as the window's own does. The engine goes
  // before this object, so the listener never outlives it.
  events.quitRequested.Add([this] { EndAfterThisFrame(); });
}

Application::~Application() {
  recorder_.reset();
  // The scene's textures and fonts go first, while the renderer they belong to still exists.
  engine_.reset();
  if (clock_ && &Clock::current() == clock_.get()) Clock::SetCurrent(previousClock_);
  if (clock_) AudioDevice::instance().SetFollowsFrameTime(false);
  if (options_.headless) AudioDevice::instance().SetSilent(false);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(kSubsystems);
}

void Application::RunOnGameTime() {
  engine_->ForceFixedDeltaTime(options_.fixedDeltaTime);
  // A run on a fixed step owes nothing to the wall clock: its calendar starts now and moves
  // with the frames, and a sound lasts its length in frames rather than until the mixer's
  // thread has played it, so the same seed and input give the same run at any speed.
  previousClock_ = &Clock::current();
  const std::int64_t now = previousClock_->unixMilliseconds();
  clock_ = replay_ ? std::make_unique<SteppedClock>(replay_->clockStartUnixMilliseconds, replay_->utcOffsetSeconds)
                   : std::make_unique<SteppedClock>(now, previousClock_->utcOffsetSecondsAt(now));
  Clock::SetCurrent(clock_.get());
  AudioDevice::instance().SetFollowsFrameTime(true);
}

void Application::EndAfterThisFrame() {
  quitRequested_ = true;
  // A quit is told at the input stage, so the frame it ends can still be drawn for its picture.
  if (drawsOnlyTheLastFrame() && !options_.screenshotFile.empty()) SetDrawing(true);
}

bool Application::Record(const std::string& file) {
  if (!Open()) return false;
  if (!clock_) {
    Fail(Log::Format("Tilerise: --record {0}: a recording needs a fixed frame step (--fixed-dt)", file));
    return false;
  }
  ReplayFile header;
  header.gameVersion = SystemInfo::version();
  header.seed = Random::seed();
  header.step = options_.fixedDeltaTime;
  header.clockStartUnixMilliseconds = clock_->startUnixMilliseconds();
  header.utcOffsetSeconds = clock_->utcOffsetSeconds();
  header.language = SystemInfo::language();
  header.screenWidth = Screen::width;
  header.screenHeight = Screen::height;
  header.preferences = PreferenceStore::current().values();
  std::string error;
  recorder_ = ReplayRecorder::Start(*engine_, file, header, error);
  if (!recorder_) Fail("Tilerise: --record " + error);
  return recorder_ != nullptr;
}

void Application::PlayBack() {
  const std::vector<ReplayFile::Event>& events = replay_->events;
  const int frame = Time::frameCount + 1;
  for (; replayNext_ < events.size() && events[replayNext_].frame <= frame; ++replayNext_) {
    const ReplayFile::Event& e = events[replayNext_];
    switch (e.type) {
      case ReplayFile::Event::Type::Pointer: engine_->service<InputService>().QueueReplayed(e.pointer); break;
      case ReplayFile::Event::Type::App: engine_->service<AppEvents>().PostReplayed(e.app); break;
      case ReplayFile::Event::Type::Resize:
        if (window_) SDL_SetWindowSize(window_, e.width, e.height);
        UpdateScreenSize();
        if (onResized) onResized(Screen::width, Screen::height);
        break;
    }
  }
}

void Application::WatchReplay(const SDL_Event& e) {
  // The player watching may close the window and look at the frame figures; nothing else they
  // do reaches the game.
  if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) EndAfterThisFrame();
  if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F3) ToggleStatsOverlay();
}

void Application::Fail(const std::string& line) {
  Log::Error(line);  // seen even when start-up has switched the log off
}

bool Application::HasDisplay() {
  // With no display SDL falls back to drivers that draw nowhere, and the offscreen one spins in
  // the system's EGL. A player who picked such a driver on purpose (SDL_VIDEODRIVER) keeps it.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool chosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
  const bool nowhere = DrawsNowhere(driver);
  if (chosen || !nowhere) return true;
  Fail(
      Log::Format("Tilerise: no display to open a window on (SDL found only its \"{0}\" video driver); run with "
                  "--headless to play without one",
                  driver ? driver : "none"));
  SDL_QuitSubSystem(kSubsystems);
  videoStarted_ = false;
  return false;
}

bool Application::Open() {
  if (isOpen()) return true;
  if (options_.headless) {
    // Without a display SDL would try Wayland and X11 and print its own errors.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // Nor a sound card: sounds go to a silent output, so runs behave the same without one.
    // Nobody hears a headless run, so that output opens no mixer and decodes nothing (its
    // sounds last their length in game time), unless SDL_AUDIODRIVER names a driver to play
    // through (the disk driver records the sound, dummy mixes it for nobody).
    if (!std::getenv("SDL_AUDIODRIVER")) AudioDevice::instance().SetSilent(true);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // Touches arrive as touches; the copies SDL would make of them as mouse events are not wanted.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (!videoStarted_) {
    if (SDL_InitSubSystem(kSubsystems) != 0) {
      Fail(Log::Format("Tilerise: cannot start the video system: {0}; without a display, run with --headless",
                       SDL_GetError()));
      return false;
    }
    videoStarted_ = true;
  }
  if (!options_.headless && !HasDisplay()) return false;
  if (!options_.headless && !options_.windowSizeGiven) FitWindowToDisplay();
  Uint32 flags = SDL_WINDOW_RESIZABLE | (options_.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  window_ = SDL_CreateWindow("Tilerise", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.windowWidth,
                             options_.windowHeight, flags);
  if (!window_) {
    Fail(Log::Format("Tilerise: cannot open a {0} x {1} window: {2}; without a display, run with --headless",
                     options_.windowWidth, options_.windowHeight, SDL_GetError()));
    return false;
  }
  // A replay keeps the recorded window's size: the game would lay out otherwise.
  if (replay_) SDL_SetWindowResizable(window_, SDL_FALSE);
  renderer_ = options_.headless ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE)
                                : RendererPicker(options_.renderer, RendererRecordFile())
                                      .Create(window_, static_cast<std::int64_t>(std::time(nullptr)));
  if (!renderer_) {
    Fail(Log::Format("Tilerise: cannot make a renderer for the window: {0}", SDL_GetError()));
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  UpdateScreenSize();
  engine_->service<Renderer>().SetTarget(renderer_);
  return true;
}

std::string Application::RendererRecordFile() {
  // Beside the kept rasters: both are what this machine taught the game, and --no-cache keeps
  // neither.
  const std::string& cache = RasterStore::directory();
  return cache.empty() ? std::string() : (std::filesystem::path(cache) / "opengl.txt").string();
}

void Application::FitWindowToDisplay() {
  // A driver that draws nowhere has no screen to fit: its made-up display would only change the
  // pictures a run gives.
  if (DrawsNowhere(SDL_GetCurrentVideoDriver())) return;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;  // no display to measure: the default size
  const WindowSize fit = WindowSize::TallestPortraitIn(usable.w, usable.h);
  if (fit.width < WindowSize::kMinSide || fit.height < WindowSize::kMinSide) return;
  options_.windowWidth = fit.width;
  options_.windowHeight = fit.height;
}

void Application::UpdateScreenSize() {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  else SDL_GetWindowSize(window_, &w, &h);
  Screen::SetSize(w, h);
  if (recorder_) recorder_->Resized(w, h);
}

int Application::TouchPointer(std::int64_t finger, bool release) {
  auto it = touches_.find(finger);
  int id = 0;
  if (it != touches_.end()) {
    id = it->second;
  } else {
    // The lowest free number from 1, so a second finger is 2 while the first is down.
    for (id = 1;; ++id) {
      bool used = false;
      for (const auto& [f, n] : touches_) used = used || n == id;
      if (!used) break;
    }
    touches_[finger] = id;
  }
  if (release) touches_.erase(finger);
  return id;
}

void Application::HandleEvent(const SDL_Event& e) {
  auto send = [this](PointerEvent::Kind kind, Vec2 windowPoint, int id) {
    if (onPointer) onPointer(PointerEvent{kind, {windowPoint.x, float(Screen::height) - windowPoint.y}, id});
  };
  // Focus, background, quit and the back key are told in the frame, at its input stage.
  AppEvents& events = engine_->service<AppEvents>();
  switch (e.type) {
    case SDL_QUIT: events.Post(AppEvents::Kind::QuitRequested); break;
    case SDL_APP_WILLENTERBACKGROUND: events.Post(AppEvents::Kind::WentToBackground); break;
    case SDL_APP_DIDENTERFOREGROUND: events.Post(AppEvents::Kind::CameToForeground); break;
    case SDL_WINDOWEVENT: HandleWindowEvent(e.window.event); break;
    case SDL_KEYDOWN:
      // A held key repeats; the back key means one step back however long it is held.
      if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
        events.Post(AppEvents::Kind::BackKey);
      if (!e.key.repeat && e.key.keysym.sym == SDLK_F3) ToggleStatsOverlay();
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      send(e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
           {float(e.button.x), float(e.button.y)}, 0);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      send(PointerEvent::Kind::Move, {float(e.motion.x), float(e.motion.y)}, 0);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touch positions come normalised to the window.
      Vec2 at{e.tfinger.x * static_cast<float>(Screen::width), e.tfinger.y * static_cast<float>(Screen::height)};
      PointerEvent::Kind kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                                : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                         : PointerEvent::Kind::Move;
      send(kind, at, TouchPointer(e.tfinger.fingerId, e.type == SDL_FINGERUP));
      break;
    }
    default: break;
  }
}

void Application::HandleWindowEvent(std::uint8_t event) {
  AppEvents& events = engine_->service<AppEvents>();
  switch (event) {
    case SDL_WINDOWEVENT_CLOSE: events.Post(AppEvents::Kind::QuitRequested); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // A window drawn in software gets new pixels at a new size, even one it had before.
      engine_->service<Renderer>().Invalidate();
      UpdateScreenSize();
      if (onResized) onResized(Screen::width, Screen::height);
      break;
    // Moved to another monitor: its rate is the one to hold.
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: limiter_.SetRate(DisplayRefreshRate()); break;
    // Uncovered, the window may have lost its pixels: the next frame is painted whatever it holds.
    case SDL_WINDOWEVENT_EXPOSED: engine_->service<Renderer>().Invalidate(); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: events.Post(AppEvents::Kind::FocusGained); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: events.Post(AppEvents::Kind::FocusLost); break;
    // On a desktop, a minimised window is the game put away as a phone's home button does.
    case SDL_WINDOWEVENT_MINIMIZED: events.Post(AppEvents::Kind::WentToBackground); break;
    case SDL_WINDOWEVENT_RESTORED: events.Post(AppEvents::Kind::CameToForeground); break;
    default: break;
  }
}

bool Application::Step(float deltaSeconds) {
  SDL_Event e;
  if (videoStarted_)
    while (SDL_PollEvent(&e)) {
      if (onWindowEvent) onWindowEvent(e);
      replay_ ? WatchReplay(e) : HandleEvent(e);
    }
  if (replay_) PlayBack();
  if (overlay_) overlay_->Refresh(*stats_, SteadySeconds());
  engine_->Frame(deltaSeconds);
  if (afterFrame) {
    // What it draws goes over this frame's picture, so the picture must be there to draw on.
    engine_->service<Renderer>().PaintSkippedFrame();
    afterFrame();
  }
  if (clock_) clock_->Advance(Time::unscaledDeltaTime);
  if (recorder_) recorder_->FrameDone(Time::frameCount);
  return !quitRequested_;
}

void Application::Present() {
  if (!renderer_ || !drawing_) return;
  // A frame the same as the one on screen is not presented again: the window still shows it,
  // and the frame limiter keeps the loop to the display's rate without the present's wait.
  if (engine_->service<Renderer>().frameUnchanged()) return;
  SDL_RenderPresent(renderer_);
}

void Application::PresentTimed() {
  if (!stats_) return Present();
  const double start = SteadySeconds();
  Present();
  stats_->Add(FrameStats::Part::Present, SteadySeconds() - start);
  const Engine::StageTimes& stages = engine_->lastStageTimes();
  stats_->Add(FrameStats::Part::Update, stages.update);
  stats_->Add(FrameStats::Part::Layout, stages.layout);
  stats_->Add(FrameStats::Part::Draw, stages.draw);
  stats_->CountFrame();
}

void Application::StartStats() {
  if (stats_) return;
  stats_ = std::make_unique<FrameStats>();
  engine_->MeasureStageTimes(true);
}

void Application::ToggleStatsOverlay() {
  StartStats();
  if (!overlay_) overlay_ = std::make_unique<StatsOverlay>(*engine_);
  overlay_->Toggle();
}

void Application::TellFirstFrame() {
  firstFrameTold_ = true;
  // Written as it happens, so that a program that started this one can time it from outside.
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  std::printf("tilerise --stats: first frame shown %.1f ms after the program started, drawn by SDL's %s renderer\n",
              (SteadySeconds() - programStart) * 1000, info.name ? info.name : "unknown");
  std::fflush(stdout);
}

double Application::DisplayRefreshRate() const {
  SDL_DisplayMode mode{};
  if (window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  return 0;  // the display does not say: the limiter's usual rate
}

void Application::ShowFatalError(const std::string& line) {
  if (options_.headless || !window_) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tilerise cannot go on", line.c_str(), window_);
}

void Application::SetDrawing(bool on) {
  drawing_ = on;
  engine_->service<Renderer>().SetTarget(on ? renderer_ : nullptr);
}

bool Application::SaveScreenshot(const std::string& file) {
  Renderer* renderer = engine_->findService<Renderer>();
  return renderer && renderer->SavePng(file);
}

int Application::Run() {
  if (!Open()) return 1;
  if (options_.stats) StartStats();
  if (paced()) limiter_.SetRate(DisplayRefreshRate());
  // The first frame is shown before the sound device is looked for; its music starts with the
  // second. Runs on game time keep their sounds on the frames they were played in. The player's
  // file is written after that frame too, whatever ends the run.
  AudioDevice::instance().HoldOpening(paced());
  PreferenceStore& preferences = PreferenceStore::current();
  preferences.HoldSaving(paced());
  struct LetGo {
    PreferenceStore& store;
    ~LetGo() { store.HoldSaving(false); }
  } saves{preferences};
  Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  float delta = 1.f / 60;  // the first frame has no previous one to measure from
  int exitCode = 0;
  for (int frame = 1; !quitRequested_; ++frame) {
    if (drawsOnlyTheLastFrame()) SetDrawing(!options_.screenshotFile.empty() && frame == options_.frames);
    bool running = Step(delta);
    bool lastFrame = !running || (options_.frames > 0 && frame >= options_.frames);
    if (lastFrame && !options_.screenshotFile.empty() && !SaveScreenshot(options_.screenshotFile)) exitCode = 1;
    PresentTimed();
    if (options_.stats && !firstFrameTold_) TellFirstFrame();
    if (frame == 1) {
      AudioDevice::instance().HoldOpening(false);
      preferences.HoldSaving(false);
    }
    if (lastFrame) break;
    if (paced()) limiter_.Wait();
    Uint64 now = SDL_GetPerformanceCounter();
    delta = float(double(now - last) / double(frequency));
    last = now;
    if (stats_) stats_->Add(FrameStats::Part::Frame, delta);
  }
  std::string error;
  // Counted as the recorded events are, by the engine's frames.
  if (recorder_ && !recorder_->Finish(Time::frameCount, error)) {
    Fail("Tilerise: --record " + error);
    exitCode = 1;
  }
  if (options_.stats) std::printf("tilerise --stats:\n%s", stats_->Report().c_str());
  return exitCode;
}
