#include "ui/back_key_router.h"

#include <utility>
#include <vector>

#include "battle/battle.h"
#include "core/ggui.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/sdk/ads/ad_panel.h"
#include "platform/ui/app_events.h"
#include "ui/back_key_target.h"

void BackKeyRouter::Awake() {
  // A scene loaded again brings its own copy; one router is enough, or a key would go back twice.
  if (instance && instance.get() != this) {
    sceneObject().Destroy();
    return;
  }
  instance = Ref<BackKeyRouter>(this);
  sceneObject().engine().KeepAcrossScenes(&sceneObject());
  AppEvents& events = sceneObject().engine().service<AppEvents>();
  backKey_ = events.backKeyPressed.Add([this] { OnBackKey(); });
  focusLost_ = events.focusLost.Add([this] { OnLeaving(); });
  background_ = events.wentToBackground.Add([this] { OnLeaving(); });
}

void BackKeyRouter::OnDestroy() {
  AppEvents* events = sceneObject().engine().findService<AppEvents>();
  if (!events) return;
  events->backKeyPressed.Remove(backKey_);
  events->focusLost.Remove(focusLost_);
  events->wentToBackground.Remove(background_);
}

void BackKeyRouter::OnLeaving() {
  // Coming back needs nothing: the player resumes from the pause panel.
  if (Battle::Instance && !Battle::Instance->isPause) Route(false);
}

void BackKeyRouter::Route(bool closesAdvertisement) {
  SceneObject* canvas = GGUI::FindCanvas();
  if (!canvas) return;
  // Taken first: an answer may open or close panels. One closed stays in memory until the
  // frame ends, so the pointers hold; isDestroyed tells it is gone.
  std::vector<SceneObject*> panels;
  for (int i = 0; i < canvas->childCount(); ++i) panels.push_back(canvas->child(i));
  for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
    const SceneObject& panel = **it;
    if (panel.isDestroyed() || !panel.activeInHierarchy()) continue;
    if (AdPanel* ad = panel.GetComponent<AdPanel>()) {
      if (closesAdvertisement) ad->PressClose();
      return;
    }
    if (Offer(panel)) return;
  }
}

bool BackKeyRouter::Offer(const SceneObject& panel) {
  // Taken first as well: an answer may add components to its panel.
  std::vector<std::pair<Component*, BackKeyTarget*>> targets;
  for (const auto& c : panel.components())
    if (auto* target = dynamic_cast<BackKeyTarget*>(c.get())) targets.emplace_back(c.get(), target);
  for (auto [component, target] : targets)
    if (component->isAlive() && component->isActiveAndEnabled() && target->OnBackKey()) return true;
  return false;
}

static const auto registered = ComponentRegistry::Define<BackKeyRouter>("BackKeyRouter");
