/*
 * Shows the player's current level and starts the next battle on a tap. Start fills the label
 * once, so a later change of the record does not show; a tap counts only when the login scene
 * exists and its record flag is set.
 */
#include "ui/login_panel.h"

#include "battle/battle.h"
#include "core/event_tracker.h"
#include "core/ggui.h"
#include "data/user_data.h"
#include "data/user_data_helper.h"
#include "lang/lang.h"
#include "lang/lang_id.h"
#include "platform/scene/component_fields.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "ui/login_scene.h"

void LoginPanel::Start() {
  if (startBtn) GGUI::AddClickEvent(*startBtn, Callback<const std::string&>::Bind(this, &LoginPanel::OnStart));
  // With no record, the label keeps its template text.
  if (const UserData* data = UserDataHelper::data(); data && LevelText) {
    LevelText->text = Lang::GetFormat(LangId::Level, std::to_string(data->levelNow));
  }
}

void LoginPanel::OnStart(const std::string&) {
  // Until the player record is in, the button only clicks.
  if (!LoginScene::instance || !LoginScene::instance->endLoadDataFlag) return;
  // Tracked past the check above, so ignored taps send no event.
  EventTracker::TrackEvent("LoginDaily_Times", "");
  sceneObject().Destroy();
  Battle::StartNext();
}

static const auto registered = ComponentRegistry::Define<LoginPanel>("LoginPanel")
                                   .field("startBtn", &LoginPanel::startBtn)
                                   .field("LevelText", &LoginPanel::LevelText);
