/*
 * Starts tweens on scene objects, runs the engine frame by frame with a forced step of 0.1 s, and
 * checks the driven value, the number of completions and how many tweens are left. The tests for
 * moves, scales and fades share one table of kinds, so that each rule about ending and killing is
 * checked for all of them. Completion callbacks run during a frame or inside a completing Kill,
 * and the tests let them start, kill and destroy things from there. The easing functions are
 * checked on their own, without an engine.
 */
#include "platform/animation/tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/animation/tween_manager.h"
#include "platform/base/ease.h"
#include "platform/scene/engine.h"
#include "platform/testing/capture_log_sink.h"
#include "platform/ui/fade_group.h"
#include "support/engine_globals_guard.h"

namespace {

// Durations in the tests are counted in these steps: a tween of 0.5 s ends on its fifth frame.
constexpr float kStep = 0.1f;

class TweenTest : public testing::Test {
 protected:
  // With the step forced, tweens advance by kStep in each frame whatever time Step passes to
  // Frame.
  TweenTest() { engine.ForceFixedDeltaTime(kStep); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(0);
  }
  // A parent that is moved and scaled, so that world and local values differ.
  SceneObject* MakeChild() {
    // The child's local (10, 20) lies at 100 + 2 * 10 = 120 and 200 + 2 * 20 = 240 in the world,
    // so mixing up Move and LocalMove shows. Tests clean up by destroying the parent, which takes
    // the child with it.
    SceneObject* parent = engine.CreateObject("parent");
    parent->transform.SetLocalPosition({100, 200, 0});
    parent->transform.localScale = {2, 2, 1};
    SceneObject* child = engine.CreateObject("child", parent);
    child->transform.SetLocalPosition({10, 20, 0});
    return child;
  }
  // Counts the tweens of the whole engine, not of one target, so zero means that nothing was left
  // behind.
  std::size_t running() { return engine.service<TweenManager>().activeCount(); }

  Engine engine;
};

void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// One kind of tween: how to start it on the child and how to read the value it drives.
struct Kind {
  // More than a label: EndFor and the kill test compare it with "Fade" to treat that kind
  // differently.
  std::string name;
  std::function<TweenHandle(SceneObject*, Vec3, float)> start;
  std::function<Vec3(SceneObject*)> read;
};

std::vector<Kind> Kinds() {
  return {
      {"Move", Tween::Move, [](SceneObject* o) { return o->transform.position(); }},
      {"LocalMove", Tween::LocalMove, [](SceneObject* o) { return o->transform.localPosition(); }},
      {"Scale", Tween::Scale, [](SceneObject* o) { return o->transform.localScale; }},
      {"Fade",
       [](SceneObject* o, Vec3 v, float s) {
         // A fade works on a FadeGroup, which is added on first use, so all kinds can start from a
         // plain object.
         FadeGroup* g = o->GetComponent<FadeGroup>();
         if (!g) g = o->AddComponent<FadeGroup>();
         return Tween::Fade(g, v.x, s);
       },
       [](SceneObject* o) {
         // The start value is read before the group exists, so 1 stands in for the alpha a new
         // group begins with.
         FadeGroup* g = o->GetComponent<FadeGroup>();
         return Vec3{g ? g->alpha : 1.f, 0, 0};
       }},
  };
}

// Alpha gets an end between 0 and 1 in x alone; the other kinds get a far one with a negative
// part.
Vec3 EndFor(const Kind& k) { return k.name == "Fade" ? Vec3{0.2f, 0, 0} : Vec3{300, -50, 0}; }

TEST_F(TweenTest, CompletesAtItsEndWithTheEndValue) {
  struct Case {
    float seconds, delay;
    Ease ease;
    // Includes the delay: 0.3 s of waiting and 0.5 s of running make 8 frames.
    int framesToEnd;
    float progressAfterTwo;  // eased progress two frames in (0 while waiting out the delay)
  };
  // An unset ease behaves as OutQuad: two frames of five are 0.4 of the way, which eases to 1 -
  // 0.6 * 0.6 = 0.64.
  const std::vector<Case> cases = {
      {0.5f, 0, Ease::Unset, 5, ApplyEase(Ease::OutQuad, 0.4f)},
      {0.5f, 0, Ease::Linear, 5, 0.4f},
      {0.5f, 0.3f, Ease::Linear, 8, 0},
      // Twenty-five float steps of 0.1 add up to a little less than 2.5.
      {2.5f, 0, Ease::Linear, 25, 0.08f},
  };
  for (const Kind& kind : Kinds()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << kind.name << " " << c.seconds << " s, delay " << c.delay << ", ease "
                                      << int(c.ease));
      SceneObject* child = MakeChild();
      Vec3 from = kind.read(child), to = EndFor(kind);
      int completions = 0;
      kind.start(child, to, c.seconds).SetEase(c.ease).SetDelay(c.delay).OnComplete([&] { ++completions; });
      Step(2);
      ExpectNear(kind.read(child), from + (to - from) * c.progressAfterTwo);
      // Stops one frame short of the end. With 5 frames in all, 2 have run and 2 more follow, so
      // the completion must come on the next single step.
      Step(c.framesToEnd - 3);
      EXPECT_EQ(completions, 0);
      // A fade is registered under its group and the other kinds under the object, so both are
      // asked.
      EXPECT_TRUE(Tween::IsTweening(child) || Tween::IsTweening(child->GetComponent<FadeGroup>()));
      Step();
      EXPECT_EQ(completions, 1);
      ExpectNear(kind.read(child), to);
      // Further frames must neither call back again nor move the value.
      Step(3);
      EXPECT_EQ(completions, 1);
      ExpectNear(kind.read(child), to);
      EXPECT_EQ(running(), 0u);
      child->parent()->Destroy();
    }
  }
}

TEST_F(TweenTest, KillStopsInPlaceOrCompletes) {
  for (bool complete : {false, true}) {
    for (const Kind& kind : Kinds()) {
      SCOPED_TRACE(testing::Message() << kind.name << (complete ? " completing" : " stopping"));
      SceneObject* child = MakeChild();
      Vec3 to = EndFor(kind);
      int completions = 0;
      kind.start(child, to, 1.f).OnComplete([&] { ++completions; });
      Step(3);
      Vec3 midway = kind.read(child);
      // Killing by the object would miss the fade, whose target is the group.
      if (kind.name == "Fade") Tween::Kill(child->GetComponent<FadeGroup>(), complete);
      else Tween::Kill(child, complete);
      // No frame has run since Kill, so a completing kill calls back and sets the end value before
      // it returns.
      EXPECT_EQ(completions, complete ? 1 : 0);
      ExpectNear(kind.read(child), complete ? to : midway);
      EXPECT_FALSE(Tween::IsTweening(child));
      EXPECT_FALSE(Tween::IsTweening(child->GetComponent<FadeGroup>()));
      // Ten frames are the tween's full second, enough for one that was still alive to reach its
      // end.
      Step(10);
      EXPECT_EQ(completions, complete ? 1 : 0);
      ExpectNear(kind.read(child), complete ? to : midway);
      child->parent()->Destroy();
    }
  }
}

TEST_F(TweenTest, KillLeavesOtherTargetsRunning) {
  SceneObject* a = engine.CreateObject("a");
  SceneObject* b = engine.CreateObject("b");
  Tween::Scale(a, {2, 2, 1}, 0.5f);
  Tween::Scale(b, {2, 2, 1}, 0.5f);
  Tween::Kill(a, true);
  EXPECT_TRUE(Tween::IsTweening(b));
  Step(5);
  ExpectNear(b->transform.localScale, {2, 2, 1});
}

// Destroying a target ends its tweens silently; a tween on another target of the same object goes
// on.
TEST_F(TweenTest, DestroyedTargetEndsWithoutCallback) {
  for (bool destroyGroupOnly : {false, true}) {
    SCOPED_TRACE(destroyGroupOnly ? "fade group destroyed" : "object destroyed");
    SceneObject* object = engine.CreateObject("object");
    FadeGroup* group = object->AddComponent<FadeGroup>();
    int completions = 0;
    Tween::Fade(group, 0, 0.5f).OnComplete([&] { ++completions; });
    Tween::Move(object, {50, 50, 0}, 0.5f).OnComplete([&] { ++completions; });
    Step(2);
    if (destroyGroupOnly) group->Destroy();
    else object->Destroy();
    Step(10);
    // With only the group gone, the move on the object still completes and counts 1. With the
    // object gone, its group goes too and neither calls back.
    EXPECT_EQ(completions, destroyGroupOnly ? 1 : 0);
    EXPECT_EQ(running(), 0u);
    if (destroyGroupOnly) object->Destroy();
  }
}

TEST_F(TweenTest, CallbackChainsATweenOnTheSameTarget) {
  SceneObject* tile = engine.CreateObject("tile");
  std::vector<std::string> events;
  Tween::Scale(tile, {1.5f, 1.5f, 1}, 0.2f).SetEase(Ease::Linear).OnComplete([&] {
    events.push_back("grown");
    Tween::Scale(tile, Vec3::one(), 0.2f).SetEase(Ease::Linear).OnComplete([&] { events.push_back("back"); });
  });
  // Two frames finish the first tween. The one started in its callback has not moved yet, and
  // needs two frames of its own.
  Step(2);
  EXPECT_EQ(events, std::vector<std::string>{"grown"});
  EXPECT_TRUE(Tween::IsTweening(tile));
  Step();
  // One of two frames from 1.5 back to 1, linear, gives 1.25.
  ExpectNear(tile->transform.localScale, {1.25f, 1.25f, 1});
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"grown", "back"}));
  ExpectNear(tile->transform.localScale, Vec3::one());
}

TEST_F(TweenTest, ZeroLengthTweenCompletesOnTheNextTweenStage) {
  SceneObject* tile = engine.CreateObject("tile");
  int completions = 0;
  // The chained ones are started inside the stage, so they wait for the next frame's stage.
  Tween::LocalMove(tile, {5, 5, 0}, 0).OnComplete([&] {
    ++completions;
    Tween::LocalMove(tile, {9, 9, 0}, 0).OnComplete([&] { ++completions; });
    Tween::Scale(tile, {3, 3, 1}, 0).OnComplete([&] { ++completions; });
  });
  // Even with no length, a tween neither sets its value nor calls back at the moment it is
  // started.
  EXPECT_EQ(completions, 0);
  ExpectNear(tile->transform.localPosition(), {0, 0, 0});
  Step();
  EXPECT_EQ(completions, 1);
  ExpectNear(tile->transform.localPosition(), {5, 5, 0});
  ExpectNear(tile->transform.localScale, Vec3::one());
  Step();
  EXPECT_EQ(completions, 3);
  ExpectNear(tile->transform.localPosition(), {9, 9, 0});
  ExpectNear(tile->transform.localScale, {3, 3, 1});
}

// Both tweens drive the same position. At frame 5 the second is 2 of its 4 frames in, so y is 100.
// Its start was read at frame 3, where x was already 100; had it been read at the call, x would
// now be 50.
TEST_F(TweenTest, DelayedTweenStartsFromWhereTheObjectIsWhenItsDelayEnds) {
  SceneObject* tile = engine.CreateObject("tile");
  Tween::LocalMove(tile, {100, 0, 0}, 0.3f).SetEase(Ease::Linear);
  Tween::LocalMove(tile, {100, 200, 0}, 0.4f).SetEase(Ease::Linear).SetDelay(0.3f);
  Step(5);
  ExpectNear(tile->transform.localPosition(), {100, 100, 0});
  Step(2);
  ExpectNear(tile->transform.localPosition(), {100, 200, 0});
}

// The callback runs inside Kill and starts new tweens on the target being killed. Kill must end
// only those that existed when it was called.
TEST_F(TweenTest, KillWithCompletingKeepsTweensItsCallbacksStart) {
  SceneObject* tile = engine.CreateObject("tile");
  int bounces = 0;
  Tween::Scale(tile, {2, 2, 1}, 1).OnComplete([&] {
    Tween::Scale(tile, Vec3::one(), 0.2f).OnComplete([&] { ++bounces; });
    Tween::LocalMove(tile, {0, 30, 0}, 0.2f).OnComplete([&] { ++bounces; });
  });
  Tween::Kill(tile, true);
  EXPECT_EQ(bounces, 0);
  ExpectNear(tile->transform.localPosition(), {0, 0, 0});
  Step(2);
  EXPECT_EQ(bounces, 2);
  ExpectNear(tile->transform.localScale, Vec3::one());
  ExpectNear(tile->transform.localPosition(), {0, 30, 0});
}

// All three tweens are due on the same frame. The callback of the first removes the other two
// before their turn, so neither may call back, and the manager has to cope with changes while it
// is going through them.
TEST_F(TweenTest, CallbackMayDestroyAndKillOthers) {
  SceneObject* a = engine.CreateObject("a");
  SceneObject* b = engine.CreateObject("b");
  SceneObject* c = engine.CreateObject("c");
  std::vector<std::string> events;
  Tween::Move(a, {10, 0, 0}, 0.1f).OnComplete([&] {
    events.push_back("a");
    a->Destroy();
    b->Destroy();
    Tween::Kill(c);
  });
  Tween::Move(b, {10, 0, 0}, 0.1f).OnComplete([&] { events.push_back("b"); });
  Tween::Move(c, {10, 0, 0}, 0.1f).OnComplete([&] { events.push_back("c"); });
  Step(3);
  EXPECT_EQ(events, std::vector<std::string>{"a"});
  EXPECT_EQ(running(), 0u);
}

TEST_F(TweenTest, NullTargetLogsAndGivesAnInactiveHandle) {
  auto log = std::make_shared<CaptureLogSink>();
  int completions = 0;
  TweenHandle h;
  {
    // Capturing is limited to this block, which holds the one call that should log.
    EngineGlobalsGuard globals;
    globals.CaptureLog(log);
    // A start that failed still returns a handle that can be chained, so callers need no check
    // before OnComplete.
    h = Tween::Move(nullptr, {1, 1, 0}, 0.1f).OnComplete([&] { ++completions; });
  }
  EXPECT_FALSE(h.isActive());
  Step(2);
  EXPECT_EQ(completions, 0);
  ASSERT_EQ(log->lines.size(), 1u);
  EXPECT_EQ(log->lines[0].text, "Tween::Move: no target (null or destroyed)");
}

TEST(TweenEase, ValuesAtKeyPoints) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // For example, OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and InOutQuad at 0.25 is 2 * 0.25 *
  // 0.25 = 0.125. OutBack goes past 1 on its way and still ends at exactly 1.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::Linear, 1, 1},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::OutQuad, 0.25f, 0.4375f},
      {Ease::Unset, 0.5f, 0.75f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.5f, 0.5f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::OutBack, 0, 0},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::OutBack, 1, 1},
      {Ease::OutCubic, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ease " << int(c.ease) << " at " << c.t);
    EXPECT_NEAR(ApplyEase(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(TweenEase, NamesInDataFiles) {
  EXPECT_EQ(EaseFromName("outBack"), Ease::OutBack);
  EXPECT_EQ(EaseFromName("inOutQuad"), Ease::InOutQuad);
  // An unknown name gives no value instead of falling back to some default ease.
  EXPECT_EQ(EaseFromName("bouncy"), std::nullopt);
}

// A punch and a shake go out and come back to where the value began; the shake swings along
// its strength alone and dies away. A handle ends its own tween and leaves the target's others.
TEST_F(TweenTest, PunchAndShakeComeBackToWhereTheyBegan) {
  struct Case {
    const char* name;
    std::function<TweenHandle(SceneObject*)> start;
    std::function<Vec3(SceneObject*)> read;
    Vec3 farthest;  // the farthest the value goes from its start, one way or the other
  };
  const Case cases[] = {
      {"punch",
       [](SceneObject* o) {
         return Tween::Punch(o, {0.5f, 0.25f, 0}, 1.f);
       },
       [](SceneObject* o) { return o->transform.localScale; },
       {0.5f, 0.25f, 0}},
      {"shake",
       [](SceneObject* o) {
         return Tween::Shake(o, {8, 0, 0}, 1.f, 3);
       },
       [](SceneObject* o) { return o->transform.localPosition(); },
       {8, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* child = MakeChild();
    // A resting scale other than 1 catches a punch that returns to 1 instead of to where it began.
    child->transform.localScale = {2, 3, 1};
    const Vec3 rest = c.read(child);
    int completions = 0;
    c.start(child).OnComplete([&] { ++completions; });
    Vec3 widest;
    // Nine of the ten frames, so that the tween is still running; the step after the loop
    // completes it.
    for (int frame = 0; frame < 9; ++frame) {
      Step();
      const Vec3 off = c.read(child) - rest;
      widest = {std::max(widest.x, std::abs(off.x)), std::max(widest.y, std::abs(off.y)), std::abs(off.z)};
    }
    // The value is seen only every 0.1 s and may peak between two frames, so 70 percent of the
    // full strength is enough. Going beyond the full strength is not allowed.
    EXPECT_GT(widest.x, 0.7f * c.farthest.x);
    EXPECT_LE(widest.x, c.farthest.x + 1e-4f);
    EXPECT_NEAR(widest.y, c.farthest.y, 0.3f * c.farthest.y + 1e-4f);
    EXPECT_EQ(widest.z, 0);
    Step();
    EXPECT_EQ(completions, 1);
    // An exact comparison: the start value itself is put back, with no rounding left over from the
    // swings.
    EXPECT_EQ(c.read(child), rest);

    TweenHandle handle = c.start(child);
    Tween::Move(child, {50, 60, 0}, 1.f);
    Step(3);
    // Ends only the punch or shake and puts its start value back. For the shake the move has been
    // writing the same position for three frames, yet the resting value is read right after the
    // kill.
    handle.Kill(true);
    EXPECT_FALSE(handle.isActive());
    EXPECT_EQ(c.read(child), rest);
    EXPECT_TRUE(Tween::IsTweening(child));  // the move goes on
    child->parent()->Destroy();
  }
}

// A punch killed while it waits out its delay has nothing to come back from: it leaves the value.
TEST_F(TweenTest, APunchKilledBeforeItBeginsLeavesTheValue) {
  SceneObject* child = MakeChild();
  // The delay lasts 5 frames and only 2 are run, so the punch has not yet read a start value.
  TweenHandle handle = Tween::Punch(child, {1, 1, 0}, 0.5f).SetDelay(0.5f);
  Step(2);
  child->transform.localScale = {4, 4, 1};
  handle.Kill(true);
  // Had the punch noted the scale when it was called, the completing kill would undo the change
  // made during the delay.
  EXPECT_EQ(child->transform.localScale, (Vec3{4, 4, 1}));
  EXPECT_EQ(running(), 0u);
}

}  // namespace
