/*
 * Checks how GGUI opens panels under the scene's canvas and wires up buttons, using taps that go
 * through the input service. AddPanel copies a template, names the copy after the requested panel
 * and keeps the canvas it found in a static handle. A tap on a button bound with AddClickEvent
 * logs a path, plays the click sound if the player's switch allows it, and hands the button's name
 * to the callback, which the tests collect in received.
 */
#include "core/ggui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "core_scene.h"
#include "platform/audio/audio_device.h"
#include "platform/ui/graphic.h"
#include "support/player_switches.h"

namespace {
class GGUITest : public CoreScene {
 protected:
  // A tappable button named `name` under `parent`.
  Button* MakeButton(const std::string& name, SceneObject* parent) {
    SceneObject* o = engine.CreateObject(name, parent);
    // With anchors and pivot at zero, the position below is measured between the zero corners of
    // parent and button, independent of the button's size.
    o->transform.anchorMin = o->transform.anchorMax = o->transform.pivot = {0, 0};
    o->transform.anchoredPosition = {300, 600};
    o->transform.sizeDelta = {100, 100};
    // Gives the tap's raycast something to hit, as the Image does for the end panel's button.
    o->AddComponent<Graphic>();
    return o->AddComponent<Button>();
  }
  Button* EndPanelHome() {
    SceneObject* panel = GGUI::AddPanel(UIName::EndPanel);
    return panel->Find("bg/home")->GetComponent<Button>();
  }
  Callback<const std::string&> Record() {
    // The callback holds a pointer to this fixture, so it must not be called once the test is
    // over.
    return [this](const std::string& name) { received.push_back(name); };
  }

  std::vector<std::string> received;
};
}  // namespace

TEST_F(GGUITest, OpeningTheSamePanelTwiceMakesTwoTheSecondDrawnAbove) {
  SceneObject* first = GGUI::AddPanel(UIName::TipPanel);
  SceneObject* second = GGUI::AddPanel(UIName::TipPanel);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  // The panel takes the requested name, not "TipLayout" from the template's root, and the second
  // gets no suffix to tell it apart.
  EXPECT_EQ(first->name, "TipPanel");
  EXPECT_EQ(second->name, "TipPanel");
  EXPECT_EQ(second->parent(), canvas);
  EXPECT_GT(second->siblingIndex(), first->siblingIndex());
  EXPECT_EQ(canvas->child(canvas->childCount() - 1), second);
  // The template's own placement holds under the canvas.
  EXPECT_EQ(second->transform.anchoredPosition, (Vec2{10, 20}));
  EXPECT_EQ(second->transform.localScale.x, 0.5f);
  EXPECT_TRUE(Logged(std::string("<color=yellow>") + kStamp + "[--Add Panel--] TipPanel</color>"));
}

TEST_F(GGUITest, TheCanvasIsFoundAgainInTheNextSceneAndItsLackIsReported) {
  ASSERT_TRUE(GGUI::AddPanel(UIName::TipPanel));
  EXPECT_EQ(GGUI::canvas.get(), canvas);

  engine.ClearScene();
  // After this step the old canvas is gone and GGUI::canvas reads as empty without the test
  // resetting it.
  Step();
  EXPECT_FALSE(GGUI::canvas);
  EXPECT_EQ(GGUI::AddPanel(UIName::TipPanel), nullptr);
  EXPECT_TRUE(Logged(std::string(kStamp) + "no find canvas!"));
  EXPECT_EQ(capture->lines.back().level, LogLevel::Error);
  // A failed call must leave nothing behind, such as a panel without a parent.
  EXPECT_TRUE(engine.rootObjects().empty());

  SceneObject* next = MakeCanvas();
  // With the handle empty, the lookup runs again and picks up the new canvas with no further
  // setup.
  SceneObject* panel = GGUI::AddPanel(UIName::TipPanel);
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->parent(), next);
  EXPECT_EQ(GGUI::canvas.get(), next);
}

TEST_F(GGUITest, AClickLogsThePathBelowTheCanvasAndPassesTheButtonsOwnName) {
  struct Case {
    const char* what;
    // A maker rather than a button, so that each one is built in its own turn, after the previous
    // button is gone.
    std::function<Button*()> make;
    std::string line, name;
  };
  // The canvas itself is left out of the path, so a button directly on it is logged by its name
  // alone. With no canvas above, the path begins at the root object.
  const Case cases[] = {
      {"directly on the canvas", [&] { return MakeButton("close", canvas); }, "[--Click--] close", "close"},
      {"inside a panel", [&] { return EndPanelHome(); }, "[--Click--] EndPanel/bg/home", "home"},
      {"with no canvas above",
       [&] { return MakeButton("ok", engine.CreateObject("Popup", engine.CreateObject("Overlay"))); },
       "[--Click--] Overlay/Popup/ok", "ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    received.clear();
    Button* button = c.make();
    GGUI::AddClickEvent(*button, Record());
    Tap(&button->sceneObject());
    EXPECT_TRUE(Logged(kStamp + c.line));
    EXPECT_EQ(received, std::vector<std::string>{c.name});
    // Destroyed and stepped so that it is gone before the next round; the first and last cases
    // place their buttons with the same position and size.
    button->sceneObject().Destroy();
    Step();
  }
}

TEST_F(GGUITest, ThePathIsTakenAtBindingAndTheNameAtTheClick) {
  Button* home = EndPanelHome();
  GGUI::AddClickEvent(*home, Record());
  // Renaming between binding and tap sets the two apart: the log line keeps the old path while the
  // callback gets the new name.
  home->sceneObject().name = "away";
  Tap(&home->sceneObject());
  EXPECT_TRUE(Logged(std::string(kStamp) + "[--Click--] EndPanel/bg/home"));
  EXPECT_EQ(received, std::vector<std::string>{"away"});
}

TEST_F(GGUITest, BindingTwiceRunsBothAndRemovingOneLeavesTheOther) {
  Button* home = EndPanelHome();
  std::vector<std::string> second;
  GGUI::AddClickEvent(*home, Record());
  // The handle identifies this binding, so it can be removed later while the other one on the same
  // button stays.
  ListenerHandle other = GGUI::AddClickEvent(*home, [&](const std::string& name) { second.push_back(name); });
  Tap(&home->sceneObject());
  EXPECT_EQ(received.size(), 1u);
  EXPECT_EQ(second.size(), 1u);

  GGUI::RemoveClickEvent(*home, other);
  Tap(&home->sceneObject());
  // The counts run on over both taps: 1 + 1 for the binding that stayed, still 1 for the removed
  // one.
  EXPECT_EQ(received.size(), 2u);
  EXPECT_EQ(second.size(), 1u);
}

TEST_F(GGUITest, TheClickSoundFollowsTheSoundSwitchWhileTheLineAndTheCallbackAlwaysRun) {
  PlayerSwitches switches;
  engine.CreateObject("AudioManager")->AddComponent<AudioManager>();
  Button* home = EndPanelHome();
  GGUI::AddClickEvent(*home, Record());
  // Both rounds tap the same binding, so the switch has to be read at the click and not when the
  // button was bound.
  for (bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn);
    switches.Set(true, soundOn);
    // Journal, log and names pile up across taps. Without clearing them, the first round's sound
    // would still be counted in the silent one, and its log line would satisfy the second check.
    AudioDevice::instance().journal().Clear();
    capture->lines.clear();
    received.clear();
    Tap(&home->sceneObject());
    EXPECT_TRUE(Logged(std::string(kStamp) + "[--Click--] EndPanel/bg/home"));
    EXPECT_EQ(received, std::vector<std::string>{"home"});
    // Gathering every clip in the journal means a second or a different sound fails the check too,
    // not just a missing click.
    std::vector<std::string> heard;
    for (const AudioJournal::Entry& e : AudioDevice::instance().journal().entries()) heard.push_back(e.clip);
    EXPECT_EQ(heard, soundOn ? std::vector<std::string>{"Audio/buttonClick"} : std::vector<std::string>{});
  }
}
