/*
 * Answers questions about the screen by looking up scene objects by name and path. Current walks
 * the canvas's panels from the top down and stops at the first that PanelScreen recognises.
 * ButtonAt builds on Find, Shown and Reaches, so a point it returns has passed the same hit test
 * that Reaches offers for other objects.
 */
#include "app/autoplay/screen_reader.h"

#include "platform/scene/component.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/fade_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_service.h"
#include "platform/ui/text.h"

namespace {

// Accepts null, so the result of a Find can be passed straight in.
bool Shown(const SceneObject* object) { return object && !object->isDestroyed() && object->activeInHierarchy(); }

// The first level's guide covers the board with a dim that takes the taps, but for its hole.
bool GuideCovers(const SceneObject& guide) {
  std::vector<Graphic*> graphics;
  guide.GetComponentsInChildren(graphics);
  for (const Graphic* g : graphics)
    if (g->raycastTarget && g->isActiveAndEnabled()) return true;
  return false;
}

// The panel on top of the canvas, by name: panels open as the canvas's last children.
ScreenReader::Screen PanelScreen(const SceneObject& panel, bool& battleBelow) {
  using Screen = ScreenReader::Screen;
  const std::string& name = panel.name;
  if (name == "AdPanel") return Screen::Advertisement;
  if (name == "TipPanel") return Screen::Prompt;
  if (name == "StopPanel") return Screen::Pause;
  if (name == "RevivePanel") return Screen::Revive;
  if (name == "LoginPanel") return Screen::Start;
  if (name == "EndPanel") {
    // With neither card shown the result is Nothing, and Current goes on to the panel below.
    if (Shown(panel.Find("Card/Win"))) return Screen::Won;
    if (Shown(panel.Find("Card/Lose"))) return Screen::Lost;
    return Screen::Nothing;
  }
  if (name == "lightingNode" && GuideCovers(panel)) return Screen::Tutorial;
  // The flag tells Current that this Nothing means a level in play, so it reports Board and looks
  // no deeper. A panel above the battle has already been returned if it was recognised.
  if (name == "BattlePanel") battleBelow = true;
  return Screen::Nothing;
}

}  // namespace

SceneObject* ScreenReader::Find(Engine& engine, std::string_view path) {
  // "Canvas/EndPanel/Card" splits into the top-level "Canvas" and "EndPanel/Card" below it; a path
  // without a slash is the top-level object itself.
  std::size_t slash = path.find('/');
  SceneObject* root = engine.FindInScene(path.substr(0, slash));
  if (!root || slash == std::string_view::npos) return root;
  return root->Find(path.substr(slash + 1));
}

ScreenReader::Screen ScreenReader::Current(Engine& engine) {
  const SceneObject* canvas = engine.FindInScene("Canvas");
  if (!canvas) return Screen::Nothing;
  bool battleBelow = false;
  const auto& panels = canvas->children();
  // Later children draw over earlier ones, hence the reverse order.
  for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
    if (!Shown(it->get())) continue;
    Screen screen = PanelScreen(**it, battleBelow);
    if (screen != Screen::Nothing) return screen;
    if (battleBelow) return Screen::Board;
  }
  return Screen::Nothing;
}

bool ScreenReader::Reaches(Engine& engine, Vec2 world, const SceneObject& object) {
  Component* hit = engine.service<InputService>().HandlerAt(world);
  // The handler may sit on a child of the object, which still counts; one on a parent or on
  // something covering it does not.
  return hit && (&hit->sceneObject() == &object || hit->sceneObject().IsChildOf(&object));
}

std::optional<Vec2> ScreenReader::ButtonAt(Engine& engine, std::string_view path) {
  SceneObject* button = Find(engine, path);
  // Shown must come first, since it rules out the null that the next call would dereference.
  if (!Shown(button) || !FadeGroup::AllowsInteraction(*button)) return std::nullopt;
  Vec2 middle = button->transform.TransformPoint(button->transform.rect().center());
  if (!Reaches(engine, middle, *button)) return std::nullopt;
  return middle;
}

std::string ScreenReader::TextAt(Engine& engine, std::string_view path) {
  SceneObject* label = Find(engine, path);
  const Text* text = Shown(label) ? label->GetComponent<Text>() : nullptr;
  return text ? text->text : std::string();
}

bool ScreenReader::IceShowing(Engine& engine) {
  SceneObject* ice = Find(engine, "BattleRoot/maproot/eff/iceEff");
  const FadeGroup* group = Shown(ice) ? ice->GetComponent<FadeGroup>() : nullptr;
  // An active ice object that has faded to almost nothing counts as not showing.
  return group && group->alpha > 0.01f;
}
