// A headless run draws only the frame its screenshot keeps, whether the run ends on its frame
// count or on a quit, and draws nothing when no screenshot is wanted.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/app/application.h"
#include "platform/scene/component.h"
#include "platform/scene/engine.h"
#include "platform/scene/time.h"
#include "platform/ui/app_events.h"
#include "platform/ui/image.h"
#include "platform/ui/renderer.h"
#include "support/game_process.h"
#include "support/scratch_directory.h"

namespace {

// Asks the game to end from inside a frame, as a quit button would.
class QuitAtFrame : public Component {
 public:
  explicit QuitAtFrame(int frame) : frame_(frame) {}

 protected:
  void Update() override {
    if (Time::frameCount == frame_) sceneObject().engine().service<AppEvents>().Post(AppEvents::Kind::QuitRequested);
  }

 private:
  int frame_;
};

TEST(HeadlessDrawing, OnlyTheScreenshotFrameIsDrawn) {
  struct Case {
    const char* name;
    int frames;
    int quitAt;  // 0: no quit
    bool screenshot;
    int framesDrawn;
  };
  const Case cases[] = {
      {"frame count, screenshot", 40, 0, true, 1},
      {"frame count, no screenshot", 40, 0, false, 0},
      {"quit, screenshot", 0, 12, true, 1},
      {"quit before the frame count, screenshot", 40, 12, true, 1},
  };
  ScratchDirectory scratch;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppOptions options;
    options.headless = true;
    options.windowWidth = 32;
    options.windowHeight = 32;
    options.frames = c.frames;
    options.fixedDeltaTime = 1.f / 60;
    const std::string shot = scratch.path() + "/" + c.name + ".png";
    if (c.screenshot) options.screenshotFile = shot;
    Application app(options);
    ASSERT_TRUE(app.Open());
    SceneObject* box = app.engine().CreateObject("box");
    box->transform.pivot = {0, 0};
    box->transform.sizeDelta = {32, 32};
    box->AddComponent<Image>();
    if (c.quitAt > 0) box->AddComponent<QuitAtFrame>(c.quitAt);

    ASSERT_EQ(app.Run(), 0);

    EXPECT_EQ(app.engine().service<Renderer>().stats().framesDrawn, c.framesDrawn);
    EXPECT_EQ(Time::frameCount, c.quitAt > 0 ? c.quitAt + 1 : c.frames);
    EXPECT_EQ(std::filesystem::exists(shot), c.screenshot);
  }
}

// The game's own picture after the same frames, drawn once at the end or every frame: a
// window on the dummy video driver is drawn in software every frame as a headless run was.
TEST(HeadlessDrawing, TheLastFrameLooksTheSameWhenItIsTheOnlyOneDrawn) {
  ScratchDirectory scratch;
  std::string shots[2];
  for (int headless = 0; headless < 2; ++headless) {
    shots[headless] = scratch.path() + "/shot" + std::to_string(headless) + ".png";
    GameProcess run = GameProcess::Run(std::string(headless ? "--headless" : "") +
                                           " --frames 150 --fixed-dt 0.0166667 --seed 3 --data-dir " + scratch.path() +
                                           "/data" + std::to_string(headless) + " --screenshot " + shots[headless],
                                       scratch.path() + "/errors.txt");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
  }
  const std::string everyFrame = scratch.Read("shot0.png");
  EXPECT_GT(everyFrame.size(), 1000u);
  EXPECT_TRUE(everyFrame == scratch.Read("shot1.png"));
}

}  // namespace
