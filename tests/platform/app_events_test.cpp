/*
 * Drives a headless application with made-up SDL events and checks what AppEvents tells its
 * listeners, how often and in which frame. The fixture hooks one listener to each notification,
 * and each listener writes a line into a shared list. A test pushes SDL events or posts kinds
 * directly, steps the application, and compares the list with what it expects. Events are told
 * only while a frame runs, so a step has to come between sending and checking. The last test swaps
 * the fixture's application for one fed by a replay, where live input must stay out.
 */
#include "platform/ui/app_events.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include "headless_window.h"
#include "platform/app/application.h"
#include "platform/app/replay_file.h"
#include "platform/scene/component.h"
#include "platform/scene/engine.h"
#include "platform/scene/time.h"
#include "platform/ui/input_service.h"

namespace {

using Lines = std::vector<std::string>;
using Kind = AppEvents::Kind;

SDL_Event Window(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(id);
  return e;
}

// SDL reports a held key as further key-downs with the repeat flag set, so the defaults give a
// fresh press and only the third argument turns it into a repeat.
SDL_Event Key(SDL_Keycode key, bool down = true, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = key;
  return e;
}

SDL_Event Plain(SDL_EventType type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

// Writes "update" into the log each frame, to show where in the frame the events were told.
class UpdateProbe : public Component {
 public:
  // Must be set before the first frame that updates the probe, as Update writes through it without
  // a check.
  Lines* log = nullptr;

 protected:
  void Update() override { log->push_back("update"); }
};

// A hidden window whose AppEvents write what they tell into `heard`.
class AppEventsTest : public testing::Test {
 protected:
  void SetUp() override { Open(); }

  void Open() {
    // The old application is destroyed before the next one is built, so two never live at once;
    // table tests call Open again for each case and rely on this for a fresh start.
    app.reset();
    app = MakeHeadlessApp(AppOptions{}.windowWidth, AppOptions{}.windowHeight);
    ASSERT_TRUE(app->Open());
    // Whatever the window itself reported on opening is not under test.
    app->Step(1.f / 60);
    heard.clear();
    AppEvents& e = events();
    Listen(e.focusGained, "focus gained");
    Listen(e.focusLost, "focus lost");
    Listen(e.wentToBackground, "background");
    Listen(e.cameToForeground, "foreground");
    Listen(e.quitRequested, "quit");
    Listen(e.backKeyPressed, "back");
  }

  AppEvents& events() { return app->engine().service<AppEvents>(); }
  // The line is captured by value because the listener is called long after this call has
  // returned.
  void Listen(ListenerList<void()>& list, std::string line) {
    list.Add([this, line] { heard.push_back(line); });
  }
  // Pushes the events into SDL's queue and runs one frame; false once the application quits.
  bool Push(const std::vector<SDL_Event>& sdlEvents) {
    // Each event is copied because SDL_PushEvent takes a pointer to non-const. It returns 1 only
    // when the event was queued; 0 would mean an event filter dropped it.
    for (SDL_Event e : sdlEvents) EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    return app->Step(1.f / 60);
  }

  std::unique_ptr<Application> app;
  Lines heard;
};

TEST_F(AppEventsTest, WindowEventsBecomeTheirNotifications) {
  struct Case {
    const char* what;
    std::vector<SDL_Event> sent;
    Lines heard;
  };
  // Being away is a state, not a count: minimising and the phone's own notice together give one
  // "background", and a restore with nothing before it gives no "foreground". For the back key
  // only fresh presses count, so press, release, press gives two lines while a press with two
  // repeats gives one.
  const Case cases[] = {
      {"focus gained", {Window(SDL_WINDOWEVENT_FOCUS_GAINED)}, {"focus gained"}},
      {"focus lost", {Window(SDL_WINDOWEVENT_FOCUS_LOST)}, {"focus lost"}},
      {"phone sends it away and back",
       {Plain(SDL_APP_WILLENTERBACKGROUND), Plain(SDL_APP_DIDENTERFOREGROUND)},
       {"background", "foreground"}},
      {"minimised and restored",
       {Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED)},
       {"background", "foreground"}},
      {"minimised as the phone sends it away",
       {Window(SDL_WINDOWEVENT_MINIMIZED), Plain(SDL_APP_WILLENTERBACKGROUND)},
       {"background"}},
      {"restored from a maximised window, never away", {Window(SDL_WINDOWEVENT_RESTORED)}, {}},
      {"Escape", {Key(SDLK_ESCAPE)}, {"back"}},
      {"the phone's back button", {Key(SDLK_AC_BACK)}, {"back"}},
      {"Escape held: its repeats",
       {Key(SDLK_ESCAPE), Key(SDLK_ESCAPE, true, true), Key(SDLK_ESCAPE, true, true)},
       {"back"}},
      {"Escape let go", {Key(SDLK_ESCAPE, false)}, {}},
      {"another key", {Key(SDLK_a), Key(SDLK_BACKSPACE)}, {}},
      {"two presses in one frame", {Key(SDLK_ESCAPE), Key(SDLK_ESCAPE, false), Key(SDLK_ESCAPE)}, {"back", "back"}},
      {"focus lost, then the back key",
       {Window(SDL_WINDOWEVENT_FOCUS_LOST), Key(SDLK_AC_BACK)},
       {"focus lost", "back"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open();
    // None of these events may end the application, not even going to the background, so the step
    // has to return true.
    EXPECT_TRUE(Push(c.sent));
    EXPECT_EQ(heard, c.heard);
  }
}

TEST_F(AppEventsTest, ClosingTheWindowAsksOnceAndQuits) {
  struct Case {
    const char* what;
    std::vector<SDL_Event> sent;
  };
  // SDL follows the closing of the last window with a quit of its own, so the third case sends
  // both in one frame and still expects a single "quit".
  const Case cases[] = {
      {"the system's quit", {Plain(SDL_QUIT)}},
      {"the window's close box", {Window(SDL_WINDOWEVENT_CLOSE)}},
      {"the close box and the quit that follows it", {Window(SDL_WINDOWEVENT_CLOSE), Plain(SDL_QUIT)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open();
    EXPECT_FALSE(Push(c.sent));
    EXPECT_EQ(heard, Lines{"quit"});
  }
  // A quit posted by the game goes the same way.
  Open();
  events().Post(Kind::QuitRequested);
  EXPECT_FALSE(app->Step(1.f / 60));
  EXPECT_EQ(heard, Lines{"quit"});
}

TEST_F(AppEventsTest, ToldInTheFrameBeforeUpdateNeverDuringThePoll) {
  SceneObject* probe = app->engine().CreateObject("Probe");
  // The probe writes into the same list as the listeners, which puts notifications and Update in
  // one order that can be compared.
  probe->AddComponent<UpdateProbe>()->log = &heard;
  app->Step(1.f / 60);
  heard.clear();
  // Taken before anything is sent, so that the frame in which each press is told can be given
  // relative to it.
  int before = Time::frameCount;
  std::vector<int> toldInFrame;
  events().backKeyPressed.Add([&] { toldInFrame.push_back(Time::frameCount); });

  // This press is posted and the next goes through SDL's queue; both must come out in the same
  // coming frame, whichever way they entered.
  events().Post(Kind::BackKey);
  EXPECT_EQ(heard, Lines{}) << "a posted event waits for the frame";
  EXPECT_TRUE(Push({Key(SDLK_ESCAPE)}));
  // The poll runs before the frame's count moves on; both presses come after it, and before
  // the frame's Update.
  EXPECT_EQ(toldInFrame, (std::vector<int>{before + 1, before + 1}));
  EXPECT_EQ(heard, (Lines{"back", "back", "update"}));
}

TEST_F(AppEventsTest, ListenersMayRemoveThemselvesAndPostForTheNextFrame) {
  AppEvents& e = events();
  int once = 0;
  ListenerHandle self;
  // The handle is captured by reference because it gets its value only when Add returns. That is
  // early enough, as the listener first runs in the step below.
  self = e.backKeyPressed.Add([&] {
    ++once;
    e.backKeyPressed.Remove(self);
    e.Post(Kind::FocusLost);
  });
  // Two presses wait in one frame. The first call removes the listener, so the second press must
  // pass it by and the count stays at 1, while the fixture's own listener on the same list still
  // hears both.
  e.Post(Kind::BackKey);
  e.Post(Kind::BackKey);
  app->Step(1.f / 60);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(heard, (Lines{"back", "back"})) << "the listener after it hears both";

  heard.clear();
  app->Step(1.f / 60);
  // The focus loss was posted while the back key was being told, so it was held over: the frame
  // before heard only the two "back" lines, and this one hears it.
  EXPECT_EQ(heard, Lines{"focus lost"});
  EXPECT_EQ(once, 1);
}

}  // namespace

namespace {

SDL_Event MouseDown(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

}  // namespace

TEST_F(AppEventsTest, AReplayIsTheOnlyInputAndClosingTheWindowEndsIt) {
  ReplayFile replay;
  replay.step = 1.f / 60;
  replay.screenWidth = replay.screenHeight = 100;
  // Longer than the test runs, so the application ends through the closed window and not because
  // the replay has run out.
  replay.frames = 10;
  ReplayFile::Event back;
  back.frame = 3;
  back.type = ReplayFile::Event::Type::App;
  back.app = Kind::BackKey;
  ReplayFile::Event down;
  // The type keeps its default, which is expected to stand for a pointer event.
  down.frame = 3;
  down.pointer = {PointerEvent::Kind::Down, {40, 60}, 1};
  replay.events = {back, down};
  AppOptions options;
  options.headless = true;
  // The set-up's application goes first: one on game time puts back, as it ends, the clock that
  // was current when it began, which must not be the clock of one already gone.
  app.reset();
  app = std::make_unique<Application>(options, replay);
  ASSERT_TRUE(app->Open());
  heard.clear();
  Listen(events().backKeyPressed, "back");
  Listen(events().quitRequested, "quit");
  InputService& input = app->engine().service<InputService>();
  input.queued.Add(
      [this](const PointerEvent& e) { heard.push_back(fmt::format("pointer {} {}", e.position.x, e.position.y)); });
  // Hands the application's pointer events to the input service, whose queued listeners write the
  // "pointer" line.
  app->onPointer = [&input](const PointerEvent& e) { input.Queue(e); };

  // The window's key and click, the game's own back key and tap: none reaches the game.
  events().Post(Kind::BackKey);
  // Same spot as the replay's own press, so a tap that got through would show as a "pointer 40 60"
  // line too early, in the check after the second frame.
  input.TapAt({40, 60});
  EXPECT_TRUE(Push({Key(SDLK_ESCAPE), MouseDown(5, 5)}));
  EXPECT_TRUE(app->Step(1.f / 60));
  EXPECT_EQ(heard, Lines{});
  // The third step is the replay's frame 3, where both of its events come out. The pointer is
  // heard first although the replay lists the back key first.
  EXPECT_TRUE(app->Step(1.f / 60));
  EXPECT_EQ(heard, (Lines{"pointer 40 60", "back"}));
  EXPECT_FALSE(Push({Window(SDL_WINDOWEVENT_CLOSE)}));
  EXPECT_EQ(heard, (Lines{"pointer 40 60", "back"})) << "the game hears no quit of its own";
}
