/*
 * Hooks the start button to a handler that destroys the panel and then starts the next battle;
 * without a button set, nothing is bound.
 */
#include "ui/home_panel.h"

#include "battle/battle.h"
#include "core/ggui.h"
#include "platform/scene/component_fields.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"

void HomePanel::Start() {
  if (startBtn) GGUI::AddClickEvent(*startBtn, Callback<const std::string&>::Bind(this, &HomePanel::OnStart));
}

void HomePanel::OnStart(const std::string&) {
  sceneObject().Destroy();
  Battle::StartNext();
}

static const auto registered =
    ComponentRegistry::Define<HomePanel>("HomePanel").field("startBtn", &HomePanel::startBtn);
