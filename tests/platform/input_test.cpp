/*
 * Drives pointer input from queued events to clicks, toggles and tint states. Each test builds
 * boxes with graphics on a canvas whose origin is the bottom-left corner, with y pointing up, and
 * queues pointer events or taps. Nothing is delivered until Step runs a frame, so an expectation
 * placed before Step sees the old state. The service looks for the topmost graphic under the point
 * and hands the event to the nearest handler at or above it. Buttons made by the fixture write
 * their names into one shared list, which is what most click tests compare.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "canvas_scene.h"
#include "field_setter.h"
#include "platform/scene/component_fields.h"
#include "platform/scene/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/fade_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_service.h"
#include "platform/ui/rect_clip.h"
#include "platform/ui/selectable.h"
#include "platform/ui/toggle.h"

namespace {

// Takes the pointer only inside the circle that fits its rect, as a round badge would.
class RoundGraphic : public Graphic {
 public:
  // Converts the world point into the graphic's own space, so the circle follows its position,
  // rotation and scale. The centre is subtracted because local coordinates start at the pivot,
  // which need not be the middle. The radius is half the width, so the circle fits only a rect
  // that is at least as high as it is wide.
  bool IsRaycastLocationValid(Vec2 world) const override {
    Rect r = transform().rect();
    Vec2 local = transform().InverseTransformPoint(world) - r.center();
    return local.length() <= r.width / 2;
  }
};

class InputTest : public CanvasScene {
 protected:
  // A box with a plain Graphic, which gives raycasts something to hit. It has no handler of its
  // own, so a click on it goes to an ancestor, if one listens.
  SceneObject* Panel(const std::string& name, Rect r, SceneObject* parent = nullptr) {
    SceneObject* o = Box(name, r, parent);
    o->AddComponent<Graphic>();
    return o;
  }

  // A button that counts its clicks in clicks[name].
  Button* MakeButton(const std::string& name, Rect r, SceneObject* parent = nullptr) {
    SceneObject* o = Panel(name, r, parent);
    auto* b = o->AddComponent<Button>();
    b->targetGraphic = o->GetComponent<Graphic>();
    // Without a fade the tint is complete after a single frame, so colour checks need only one
    // Step.
    b->fadeDuration = 0;
    // The name is captured by value because the listener runs long after this call has returned.
    b->AddListener([this, name] { clicks.push_back(name); });
    return b;
  }

  // Only queues the event; a later Step delivers it. These tests use pointer 0 as the mouse, which
  // goes on hovering after its release, and ids from 1 as touches, which do not.
  void Send(PointerEvent::Kind kind, Vec2 at, int pointerId = 1) { input().Queue({kind, at, pointerId}); }
  InputService& input() { return engine.service<InputService>(); }

  std::vector<std::string> clicks;
};

using Kind = PointerEvent::Kind;

// A click needs the press and the release on one button; the path between them does not matter.
// From (150, 150) to (450, 150) the halfway move lands at (300, 150), in the gap between the
// buttons, and neither of them clicks.
TEST_F(InputTest, ClickNeedsDownAndUpOverTheSameButton) {
  struct Case {
    const char* what;
    Vec2 down, up;
    std::vector<std::string> clicks;
  };
  const Case cases[] = {
      {"down and up on it", {150, 150}, {150, 150}, {"ok"}},
      {"up on another spot of it", {110, 110}, {190, 190}, {"ok"}},
      {"up elsewhere", {150, 150}, {400, 400}, {}},
      {"up on another button", {150, 150}, {450, 150}, {}},
      {"down elsewhere, up on it", {400, 400}, {150, 150}, {}},
  };
  MakeButton("ok", {100, 100, 100, 100});
  MakeButton("other", {400, 100, 100, 100});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both buttons serve all the cases, so names left from the case before must go.
    clicks.clear();
    Send(Kind::Down, c.down);
    Send(Kind::Move, (c.down + c.up) / 2);
    Send(Kind::Move, c.up);
    Send(Kind::Up, c.up);
    Step(2);
    EXPECT_EQ(clicks, c.clicks);
  }
}

// TapObject reports success at once, but the click waits for a frame. The extra frames show that
// one tap is not repeated.
TEST_F(InputTest, TapObjectClicksOnceOnTheNextFrame) {
  Button* ok = MakeButton("ok", {100, 100, 100, 100});
  EXPECT_TRUE(input().TapObject(&ok->sceneObject()));
  EXPECT_TRUE(clicks.empty());
  Step(3);
  EXPECT_EQ(clicks, std::vector<std::string>{"ok"});
}

// TapObject aims at the button but still goes through the raycast, so a cover lying over the aimed
// point can take the press. Each case alters the cover and states whether the button beneath is
// clicked.
TEST_F(InputTest, WhatLiesOverAButtonDecidesWhetherItIsClicked) {
  struct Case {
    const char* what;
    std::function<void(SceneObject* cover)> setUp;
    bool clicked;
  };
  const Case cases[] = {
      {"an opaque panel", [](SceneObject*) {}, false},
      // A table reads best as laid out by hand.
      // clang-format off
      {"a panel that is no raycast target", [](SceneObject* c) { c->GetComponent<Graphic>()->raycastTarget = false; }, true},
      {"a panel whose graphic is off", [](SceneObject* c) { c->GetComponent<Graphic>()->SetEnabled(false); }, true},
      {"an inactive panel", [](SceneObject* c) { c->SetActive(false); }, true},
      {"a panel in a fade group that lets raycasts through",
       [](SceneObject* c) { c->AddComponent<FadeGroup>()->blocksRaycasts = false; }, true},
      {"a panel below a fade group that lets raycasts through",
       [](SceneObject* c) { c->parent()->AddComponent<FadeGroup>()->blocksRaycasts = false; }, true},
      {"a panel in a group that ignores a see-through group above",
       [](SceneObject* c) {
         // The outer group would let the tap through. The inner group ignores it and blocks by its
         // own default, so the button stays covered.
         c->parent()->AddComponent<FadeGroup>()->blocksRaycasts = false;
         c->AddComponent<FadeGroup>()->ignoreParentGroups = true;
       },
       false},
      {"a panel that only takes hits inside its circle",
       [](SceneObject* c) {
         // The plain graphic fills the whole rect and would take the tap by itself, so it is
         // switched off before the round one is added. The circle's centre is (240, 240) and its
         // radius 100, while the tap at (150, 150) is about 127 away.
         c->GetComponent<Graphic>()->SetEnabled(false);
         c->AddComponent<RoundGraphic>();
       },
       true},
      {"a panel scaled to nothing", [](SceneObject* c) { c->transform.localScale = {0, 0, 1}; }, true},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clicks.clear();
    // The cases change graphics, groups and scale, so each gets a fresh scene. The fixture's
    // canvas pointer must be set again before anything is built, because clearing the scene
    // removes the object it pointed to.
    engine.ClearScene();
    canvas = engine.CreateObject("Canvas");
    canvas->transform.pivot = {0, 0};
    canvas->transform.sizeDelta = {720, 1280};
    // The button's centre (150, 150) falls in the corner of the cover, outside its circle.
    Button* ok = MakeButton("ok", {100, 100, 100, 100});
    SceneObject* overlay = Box("overlay", {0, 0, 720, 1280});
    // Comes after the button in drawing order and spans 140 to 340 both ways, so it lies over the
    // button's centre.
    SceneObject* cover = Panel("cover", {140, 140, 200, 200}, overlay);
    c.setUp(cover);
    input().TapObject(&ok->sceneObject());
    Step();
    EXPECT_EQ(!clicks.empty(), c.clicked);
  }
}

// A child lies over its parent, a later sibling over an earlier one, and a later root over the
// whole canvas. At (120, 120) back, front and child all overlap and the child wins; at (395, 395)
// the later root wins over back.
TEST_F(InputTest, RaycastFindsTheTopmostGraphic) {
  Graphic* back = Panel("back", {0, 0, 400, 400})->GetComponent<Graphic>();
  SceneObject* front = Panel("front", {100, 100, 200, 200});
  Graphic* frontGraphic = front->GetComponent<Graphic>();
  Graphic* child = Panel("child", {0, 0, 50, 50}, front)->GetComponent<Graphic>();
  SceneObject* later = engine.CreateObject("later root");
  later->transform.pivot = {0, 0};
  later->transform.sizeDelta = {30, 30};
  later->transform.anchoredPosition = {390, 390};
  Graphic* laterGraphic = later->AddComponent<Graphic>();

  struct Case {
    Vec2 at;
    Graphic* hit;
  };
  const Case cases[] = {
      {{50, 50}, back},           {{200, 200}, frontGraphic}, {{120, 120}, child},
      {{395, 395}, laterGraphic}, {{500, 500}, nullptr},      {{400, 400}, laterGraphic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    EXPECT_EQ(input().Raycast(c.at), c.hit);
  }
}

TEST_F(InputTest, RaycastFollowsRotationAndScale) {
  // A 100 x 100 square about its centre (300, 300), turned a quarter and then squashed.
  SceneObject* turned = Box("turned", {250, 250, 100, 100});
  // Rotation and scale act about the pivot. Moving the pivot to the middle shifts the box, so the
  // anchored position is then set to the intended centre.
  turned->transform.pivot = {0.5f, 0.5f};
  turned->transform.anchoredPosition = {300, 300};
  turned->transform.localRotation = 45;
  Graphic* g = turned->AddComponent<Graphic>();
  struct Case {
    Vec2 at;
    bool hit;
  };
  // Half the diagonal is about 70.7, so the turned square reaches 70 along the axes but no
  // longer covers its old corners.
  const Case turnedCases[] = {{{300, 369}, true}, {{369, 300}, true}, {{345, 345}, false}, {{300, 300}, true}};
  for (const Case& c : turnedCases) {
    SCOPED_TRACE(testing::Message() << "turned " << c.at.x << "," << c.at.y);
    EXPECT_EQ(input().Raycast(c.at) == g, c.hit);
  }
  turned->transform.localRotation = 0;
  turned->transform.localScale = {2, 0.5f, 1};
  // Scaled by 2 and 0.5, the square covers x from 200 to 400 and y from 275 to 325. So (300, 330)
  // now misses, though it lay inside before the scaling.
  const Case scaledCases[] = {{{390, 300}, true}, {{300, 330}, false}, {{210, 276}, true}};
  for (const Case& c : scaledCases) {
    SCOPED_TRACE(testing::Message() << "scaled " << c.at.x << "," << c.at.y);
    EXPECT_EQ(input().Raycast(c.at) == g, c.hit);
  }
}

// The clipped button reaches from y = 500 to 700 and the viewport ends at 600. At y = 650 it is
// later in order than "below" and would win the tap, but the clip cuts it off there, so the tap
// falls through.
TEST_F(InputTest, RectClipHidesWhatLiesOutsideIt) {
  MakeButton("below", {0, 600, 720, 200});
  SceneObject* viewport = Box("viewport", {0, 0, 720, 600});
  viewport->AddComponent<RectClip>();
  // Half of this button sticks out of the top of the viewport, over "below".
  MakeButton("clipped", {100, 500, 200, 200}, viewport);

  input().TapAt({200, 550});
  Step();
  input().TapAt({200, 650});
  Step();
  EXPECT_EQ(clicks, (std::vector<std::string>{"clipped", "below"}));
}

// Child rects count from the parent's corner, so the icon starts at (110, 110) and the label at
// (115, 115). The tap at (116, 116) hits the label, and the search climbs past the icon to the
// button. Where no graphic lies, there is no handler.
TEST_F(InputTest, ClickReachesTheNearestHandlerAbove) {
  Button* ok = MakeButton("ok", {100, 100, 200, 100});
  SceneObject* icon = Panel("icon", {10, 10, 30, 30}, &ok->sceneObject());
  Panel("label", {5, 5, 10, 10}, icon);
  input().TapAt({116, 116});
  Step();
  EXPECT_EQ(clicks, std::vector<std::string>{"ok"});
  EXPECT_EQ(input().HandlerAt({116, 116}), ok);
  EXPECT_EQ(input().HandlerAt({50, 50}), nullptr);
}

// Each pointer id remembers its own press. The release of finger 2 over "a" must not pair with the
// press of finger 1 there, so "a" is heard once.
TEST_F(InputTest, EachTouchClicksOnItsOwn) {
  MakeButton("a", {0, 0, 100, 100});
  MakeButton("b", {200, 0, 100, 100});
  Send(Kind::Down, {50, 50}, 1);
  Send(Kind::Down, {250, 50}, 2);
  Step();
  Send(Kind::Up, {50, 50}, 1);
  Send(Kind::Up, {50, 50}, 2);  // the second finger slid from b to a
  Step();
  // The failed slide must leave nothing behind: the same id can press again, and a press and
  // release within one frame still make a click.
  Send(Kind::Down, {250, 50}, 2);
  Send(Kind::Up, {250, 50}, 2);
  Step();
  EXPECT_EQ(clicks, (std::vector<std::string>{"a", "b"}));
}

// Both buttons share one rect, with "top" over "below". An empty list therefore proves two things:
// the blocked button did not click, and it did not pass the press on.
TEST_F(InputTest, ButtonThatCannotInteractTakesThePressButDoesNotClick) {
  struct Case {
    const char* what;
    std::function<void(Button*)> setUp;
  };
  const Case cases[] = {
      {"not interactable", [](Button* b) { b->interactable = false; }},
      {"in a fade group that is not interactable",
       [](Button* b) { b->sceneObject().AddComponent<FadeGroup>()->interactable = false; }},
      // Its graphic still covers the button beneath, so that one hears nothing either.
      {"switched off", [](Button* b) { b->SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.ClearScene();
    clicks.clear();
    canvas = engine.CreateObject("Canvas");
    canvas->transform.pivot = {0, 0};
    canvas->transform.sizeDelta = {720, 1280};
    MakeButton("below", {100, 100, 100, 100});
    Button* top = MakeButton("top", {100, 100, 100, 100});
    c.setUp(top);
    input().TapObject(&top->sceneObject());
    Step();
    EXPECT_TRUE(clicks.empty());
  }
}

TEST_F(InputTest, ListenersMayRemoveListenersDuringTheClick) {
  Button* b = MakeButton("b", {0, 0, 100, 100});
  // Drops the fixture's own listener, so that the count at the end covers only those added here.
  b->RemoveAllListeners();
  std::vector<std::string> heard;
  // Declared before the lambdas, which capture them by reference and read them only when a click
  // runs, after the handles have been assigned.
  ListenerHandle first, second, third;
  first = b->AddListener([&] {
    heard.push_back("first");
    b->RemoveListener(first);
  });
  second = b->AddListener([&] {
    heard.push_back("second");
    b->RemoveListener(third);
    b->AddListener([&] { heard.push_back("added"); });
  });
  third = b->AddListener([&] { heard.push_back("third"); });

  input().TapObject(&b->sceneObject());
  Step();
  // The first listener still runs although it removes itself, the third is removed before its
  // turn, and the one added during the run waits for the next click.
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
  heard.clear();
  input().TapObject(&b->sceneObject());
  Step();
  EXPECT_EQ(heard, (std::vector<std::string>{"second", "added"}));
  EXPECT_FALSE(b->RemoveListener(first));
  // Every run of "second" adds one more listener, so after two clicks there remain "second" and
  // two copies of the added one.
  EXPECT_EQ(b->listenerCount(), 3u);
}

// The third listener still calls through the button after the first has destroyed its object, so
// the button must outlive the run. Destroying it does not end the run: the second listener counts
// one. Removing all listeners does, so the fourth stays silent.
TEST_F(InputTest, ListenerMayDestroyTheButtonItHears) {
  Button* b = MakeButton("b", {0, 0, 100, 100});
  b->RemoveAllListeners();
  int heard = 0;
  // Reads as false once the button is gone, which a raw pointer could not tell.
  Ref<Button> ref(b);
  b->AddListener([&] { b->sceneObject().Destroy(); });
  b->AddListener([&] { ++heard; });
  b->AddListener([&] { b->RemoveAllListeners(); });
  b->AddListener([&] { ++heard; });
  input().TapObject(&b->sceneObject());
  Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(heard, 1);
  input().TapAt({50, 50});
  Step(2);
  EXPECT_EQ(input().Raycast({50, 50}), nullptr);
}

TEST_F(InputTest, ToggleFlipsOnClickAndTellsItsListeners) {
  SceneObject* o = Panel("sound", {0, 0, 100, 100});
  auto* toggle = o->AddComponent<Toggle>();
  Graphic* check = Panel("check", {20, 20, 60, 60}, o)->GetComponent<Graphic>();
  check->raycastTarget = false;
  toggle->checkmark = check;
  std::vector<bool> heard;
  toggle->AddListener([&](bool on) { heard.push_back(on); });
  // The checkmark's graphic is switched on and off with the toggle's state, which starts as off.
  Step();
  EXPECT_FALSE(check->enabled());

  input().TapObject(o);
  Step();
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(check->enabled());
  input().TapObject(o);
  Step();
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(check->enabled());
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));

  // The second argument turns off the notification, so the state and the checkmark change in
  // silence. The next call sets the value it already has and tells nobody either, which leaves the
  // count at 2.
  toggle->SetIsOn(true, false);
  toggle->SetIsOn(true);
  EXPECT_TRUE(check->enabled());
  EXPECT_EQ(heard.size(), 2u);
  toggle->SetIsOn(false);
  EXPECT_EQ(heard, (std::vector<bool>{true, false, false}));
}

TEST_F(InputTest, SelectableFollowsThePointerThroughItsStates) {
  Button* b = MakeButton("b", {100, 100, 100, 100});
  Graphic* g = b->targetGraphic.get();
  g->color = Color(1, 0.5f, 0, 1);
  Step();
  using S = Selectable::State;
  struct Case {
    const char* what;
    std::function<void()> act;
    S state;
  };
  // One running sequence, not separate cases: each starts from the pointer and button state the
  // last one left. That is why dragging back gives Pressed, as the mouse is still held, and why
  // lifting a block gives Highlighted, as the mouse is still over the button.
  const Case cases[] = {
      {"at rest", [] {}, S::Normal},
      {"mouse over",
       [&] {
         Send(Kind::Move, {150, 150}, 0);
       },
       S::Highlighted},
      {"mouse down",
       [&] {
         Send(Kind::Down, {150, 150}, 0);
       },
       S::Pressed},
      {"dragged off",
       [&] {
         Send(Kind::Move, {400, 400}, 0);
       },
       S::Normal},
      {"dragged back",
       [&] {
         Send(Kind::Move, {150, 150}, 0);
       },
       S::Pressed},
      {"released",
       [&] {
         Send(Kind::Up, {150, 150}, 0);
       },
       S::Highlighted},
      {"not interactable", [&] { b->interactable = false; }, S::Disabled},
      {"interactable again", [&] { b->interactable = true; }, S::Highlighted},
      {"group not interactable", [&] { canvas->AddComponent<FadeGroup>()->interactable = false; }, S::Disabled},
      {"group gone", [&] { canvas->GetComponent<FadeGroup>()->Destroy(); }, S::Highlighted},
      {"mouse away",
       [&] {
         Send(Kind::Move, {600, 600}, 0);
       },
       S::Normal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    Step();
    EXPECT_EQ(b->currentState(), c.state);
    Color tint = c.state == S::Normal        ? b->normalColor
                 : c.state == S::Highlighted ? b->highlightedColor
                 : c.state == S::Pressed     ? b->pressedColor
                                             : b->disabledColor;
    // The tint multiplies the graphic's own colour and must not pile up, so every state is
    // compared with the original colour.
    EXPECT_EQ(g->color, Color(1, 0.5f, 0, 1) * tint);
  }
}

// The release happens over the button, yet the state goes to Normal and not Highlighted, because a
// lifted finger no longer hovers.
TEST_F(InputTest, TouchHighlightEndsWithTheTouch) {
  Button* b = MakeButton("b", {100, 100, 100, 100});
  Send(Kind::Down, {150, 150});
  Step();
  EXPECT_EQ(b->currentState(), Selectable::State::Pressed);
  Send(Kind::Up, {150, 150});
  Step();
  EXPECT_EQ(b->currentState(), Selectable::State::Normal);
}

TEST_F(InputTest, TintBlendsOverTheFadeAndKeepsANewOwnColour) {
  Button* b = MakeButton("b", {100, 100, 100, 100});
  Graphic* g = b->targetGraphic.get();
  b->fadeDuration = 0.1f;  // six frames
  b->pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
  Step();
  Send(Kind::Down, {150, 150});
  Step(3);
  // Three of six frames is halfway from 1 to 0.5, which gives 0.75. Four more frames pass the end
  // of the fade, and the value must stop at 0.5.
  EXPECT_NEAR(g->color.r, 0.75f, 1e-4f);
  Step(4);
  EXPECT_NEAR(g->color.r, 0.5f, 1e-6f);

  // A colour set by game code becomes the colour the tints apply to.
  g->color = Color(0, 1, 0, 1);
  b->fadeDuration = 0;
  Send(Kind::Up, {150, 150});
  Step();
  EXPECT_EQ(g->color, Color(0, 1, 0, 1));
}

TEST_F(InputTest, TemplatesSetSelectableFieldsByName) {
  SceneObject* o = Panel("t", {0, 0, 10, 10});
  // Holds back Awake while the fields are set, as when an object is built from a template, so that
  // the toggle wakes with its values in place.
  engine.SuspendAwake();
  auto* toggle = o->AddComponent<Toggle>();
  SetField(*toggle, "isOn", true);
  SetField(*toggle, "interactable", false);
  SetField(*toggle, "pressedColor", "#80808080");
  engine.ResumeAwake(o);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_FALSE(toggle->interactable);
  // Each pair of hex digits is one channel, alpha last, and 80 in hex is 128.
  EXPECT_EQ(toggle->pressedColor, Color::FromBytes(128, 128, 128, 128));
  // The fields shared by all selectables must also be found through the derived types, since a
  // template names only the concrete type.
  for (const char* type : {"Selectable", "Button", "Toggle"}) {
    SCOPED_TRACE(type);
    const ComponentType* t = ComponentRegistry::instance().Find(type);
    ASSERT_NE(t, nullptr);
    for (const char* field : {"interactable", "transition", "targetGraphic", "normalColor", "fadeDuration"})
      EXPECT_NE(t->FindField(field), nullptr) << field;
  }
  EXPECT_NE(ComponentRegistry::instance().Find("Toggle")->FindField("checkmark"), nullptr);
}

}  // namespace
