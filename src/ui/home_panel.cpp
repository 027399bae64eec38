#include "ui/home_panel.h"

#include "battle/battle.h"
#include "core/ggui.h"
#include "data/user_data.h"
#include "data/user_data_helper.h"
#include "platform/button.h"
#include "platform/component_fields.h"
#include "platform/scene_object.h"

void HomePanel::Start() {
  if (startBtn) GGUI::AddClickEvent(*startBtn, Callback<const std::string&>::Bind(this, &HomePanel::OnStart));
}

void HomePanel::OnStart(const std::string&) {
  const UserData* data = UserDataHelper::data();
  if (!data) return;
  int level = data->levelNow;
  int difficulty = data->levelDifficulty;
  sceneObject().Destroy();
  Battle::Start(level, difficulty);
}

static const auto registered = ComponentRegistry::Define<HomePanel>("HomePanel").field("startBtn", &HomePanel::startBtn);
