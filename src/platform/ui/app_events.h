#pragma once
#include <vector>

#include "platform/base/listener_list.h"
#include "platform/scene/engine_service.h"

class Engine;

// What happens to the game as a program rather than on its screen: the window gaining or
// losing focus, the game going to the background and coming back, a request to quit, and the
// back key (Escape, a phone's back button). Events are queued as they arrive (from the window,
// a test or the automatic player) and told to the listeners at the next input stage, like
// pointer events, so that game code hears them at a known point of the frame and never from
// inside the window's event poll. It sits with pointer input rather than with the application
// so that engine parts below it (a full-screen advertisement) can listen too.
class AppEvents : public EngineService {
 public:
  enum class Kind { FocusGained, FocusLost, WentToBackground, CameToForeground, QuitRequested, BackKey };

  explicit AppEvents(Engine& engine);

  ListenerList<void()> focusGained;
  ListenerList<void()> focusLost;
  ListenerList<void()> wentToBackground;
  ListenerList<void()> cameToForeground;
  // The window was closed or the system asked the game to end; the application quits after the
  // frame that tells this.
  ListenerList<void()> quitRequested;
  ListenerList<void()> backKeyPressed;

  // Told in order at the next input stage; one posted by a listener waits for the frame after.
  // Going to the background is told once however many of its signs arrive (a phone's notice and
  // the window minimised come together), and coming back only after it; a quit already waiting
  // is not queued again. Dropped while a replay plays.
  void Post(Kind kind);
  // Told of every event queued, as it is queued: a recording of the run listens here.
  ListenerList<void(Kind)> posted;
  // While a replay plays, what it gives through PostReplayed is the only input, as for pointer
  // events (InputService::SetReplaying).
  void SetReplaying(bool on) { replaying_ = on; }
  void PostReplayed(Kind kind) { Take(kind); }
  bool inBackground() const { return inBackground_; }

  void RunStage(FrameStage stage) override;

 private:
  void Take(Kind kind);
  void Deliver(Kind kind);

  std::vector<Kind> queued_;
  std::vector<Kind> delivering_;
  bool inBackground_ = false;
  bool replaying_ = false;
};
