/*
 * Clones panels by name under a cached canvas, and wraps button handlers so a log line and an
 * optional sound come first.
 */
#include "core/ggui.h"

#include "core/gg_log.h"
#include "core/resource_manager.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"

SceneObject* GGUI::AddPanel(UIName name) {
  const std::string panelName(ToString(name));
  // Checked before the clone is made, so a scene without a canvas gains no stray panel.
  if (!FindCanvas()) return nullptr;
  GGLog::LogY("[--Add Panel--] " + panelName);
  SceneObject* panel = ResourceManager::FindSceneObject("Prefabs/UI/" + panelName);
  if (!panel) return nullptr;
  panel->name = panelName;
  panel->SetParent(canvas.get(), false);
  return panel;
}

SceneObject* GGUI::FindCanvas() {
  if (!canvas) canvas = Engine::current().FindInScene("Canvas");
  if (!canvas) GGLog::LogError("no find canvas!");
  return canvas.get();
}

ListenerHandle GGUI::AddClickEvent(Button& btn, Callback<const std::string&> call) {
  // The listener lives inside the button, so the button's object outlives every call of it.
  const SceneObject* self = &btn.sceneObject();
  // The path is built once, at binding: after a rename the log keeps the old name while the
  // handler gets the current one.
  return btn.AddListener([namepath = _get2CancesRootName(*self), self, call] {
    GGLog::LogFormat("[--Click--] {0}", namepath);
    if (clickSound) clickSound();
    call(self->name);
  });
}

void GGUI::RemoveClickEvent(Button& btn, ListenerHandle call) { btn.RemoveListener(call); }

std::string GGUI::_get2CancesRootName(const SceneObject& trans) {
  std::string path = trans.name;
  // Parents are prepended going up, so "Ok" in "Box" in "EndPanel" gives "EndPanel/Box/Ok"; with
  // no "Canvas" above, the walk ends at the root.
  for (const SceneObject* p = trans.parent(); p && p->name != "Canvas"; p = p->parent()) path = p->name + "/" + path;
  return path;
}
