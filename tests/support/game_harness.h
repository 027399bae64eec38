#pragma once
#include <memory>
#include <string>

#include "platform/base/date_time.h"
#include "platform/scene/engine.h"
#include "platform/system/memory_preference_store.h"
#include "platform/testing/capture_attribution.h"
#include "platform/testing/capture_log_sink.h"
#include "platform/testing/fixed_clock.h"
#include "support/engine_globals_guard.h"

class Application;
class ScriptedAdSdk;
class SceneObject;

// The game as the player starts it, without a window: the shipped first scene on a headless
// engine with a fixed 60 Hz step, an in-memory preference store, a fixed clock, scripted
// advertisements, and the log lines and analytics events captured. The game's own globals
// (timers, bus, record, tables) start afresh with every harness; the engine's are set through
// `globals` and go back as they were when the harness goes. A drawn harness has a hidden
// window drawn in software, for a screenshot of the frame a run ends on.
class GameHarness {
 public:
  static constexpr float kStep = 1.f / 60;
  enum class Drawing { None, LastFrameOnly };

  explicit GameHarness(const DateTime& now = {2026, 3, 2, 9, 30, 0, 0, 61}, Drawing drawing = Drawing::None);
  ~GameHarness();
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  // Loads the scene and runs its first frame. The application object switches the engine log
  // off while it starts; the harness switches it on again so tests can read the game's lines.
  void Start(const std::string& scene = "Scenes/Main");
  void Frames(int count);
  void Seconds(float seconds);
  // Taps the object at `path` ("Canvas/LoginPanel/Card/Start": a top-level name, then the path
  // below it) through the real input path, and runs the frames of the press and release.
  // False when there is no such object or it cannot be tapped.
  bool Click(const std::string& path);
  SceneObject* Find(const std::string& path) const;
  // The back key (Escape, a phone's back button), the window's focus and the game going to the
  // background or coming back, posted to the engine's AppEvents (the queue the window feeds),
  // then the frame that tells them.
  void PressBack();
  void SetFocus(bool focused);
  void SetInBackground(bool away);
  // Draws one more frame and writes it to a PNG file; only for a drawn harness.
  bool Screenshot(const std::string& file);

  ScriptedAdSdk& ads() { return *ads_; }

  // Puts the game's own globals (timers, bus, record, tables, canvas) back to a fresh start, as
  // every harness does when it is made and when it goes; for tests that run the game's program
  // without a harness.
  static void ResetGame();

 private:
  std::unique_ptr<Application> app_;
  std::unique_ptr<Engine> ownEngine_;

 public:
  Engine& engine;
  MemoryPreferenceStore store;
  FixedClock clock;
  CaptureAttribution events;
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  // Last, so that the globals go back before the store, clock and log they point to.
  EngineGlobalsGuard globals;

 private:
  ScriptedAdSdk* ads_ = nullptr;
};
