#pragma once
// A headless scene for the core services: an engine on a fixed step with a "Canvas", the log
// captured at a fixed time of day, and the panel and battle templates on a scratch asset root.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/scene/engine.h"
#include "platform/testing/capture_log_sink.h"
#include "platform/testing/fixed_clock.h"
#include "platform/ui/button.h"
#include "platform/ui/input_service.h"
#include "support/engine_globals_guard.h"
#include "support/test_asset_root.h"
#include "support/test_scene.h"

class CoreScene : public testing::Test {
 protected:
  // Every log line below is stamped with this time.
  static constexpr const char* kStamp = "[02:15:00] :";

  void SetUp() override {
    globals.SetAssetRoot(Assets().path());
    globals.SetClock(clock);
    globals.CaptureLog(capture);
    canvas = MakeCanvas();
  }

  SceneObject* MakeCanvas() { return scene.MakeRoot(); }
  void Step(int frames = 1) { scene.Step(frames); }
  // A finger tap on the button's object, through the raycast, as the player would.
  void Tap(SceneObject* object) {
    ASSERT_TRUE(engine.service<InputService>().TapObject(object));
    Step(2);
  }
  bool Logged(const std::string& line) const {
    for (const auto& l : capture->lines)
      if (l.text == line) return true;
    return false;
  }

  // One root for the whole test program, written once: the files are the same for every test.
  static const TestAssetRoot& Assets();

  FixedClock clock{{2026, 3, 1, 14, 15, 0}};
  std::shared_ptr<CaptureLogSink> capture = std::make_shared<CaptureLogSink>();
  EngineGlobalsGuard globals;
  Engine engine;
  TestScene scene{engine};
  SceneObject* canvas = nullptr;
};
