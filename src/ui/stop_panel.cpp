/*
 * Runs the pause panel: it binds the buttons and switches once and listens for the battle's exit
 * event while open. Continue, close and the back key end in close, which destroys the panel,
 * resumes the battle and stops listening; restart does the same before replaying the level. The
 * home button only sends the exit event, and this panel's own handler then closes it and opens the
 * start panel.
 */
#include "ui/stop_panel.h"

#include "audio/audio_manager.h"
#include "battle/battle.h"
#include "core/ggui.h"
#include "data/user_data.h"
#include "data/user_data_helper.h"
#include "platform/scene/component_fields.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"

void StopPanel::Start() {
  // Paired with the Remove in close, which builds its handler from the same object and method;
  // change both together.
  if (Battle::eevent) Battle::eevent->Register(EEventName::BT_EXIT, EEvent::Handler::Bind(this, &StopPanel::exit));
  if (HomeBtn) GGUI::AddClickEvent(*HomeBtn, Callback<const std::string&>::Bind(this, &StopPanel::OnHome));
  if (closeBtn) GGUI::AddClickEvent(*closeBtn, Callback<const std::string&>::Bind(this, &StopPanel::OnClose));
  if (continueBtn) GGUI::AddClickEvent(*continueBtn, Callback<const std::string&>::Bind(this, &StopPanel::OnClose));
  if (RestartBtn) GGUI::AddClickEvent(*RestartBtn, Callback<const std::string&>::Bind(this, &StopPanel::OnRestart));
  BindSwitches();
}

void StopPanel::BindSwitches() {
  const UserData* data = UserDataHelper::data();
  if (!data) return;  // no record to show or to change
  // Each switch shows the record before it listens, so that opening the panel saves nothing.
  if (SoundTg) {
    SoundTg->SetIsOn(data->audioOn, false);
    // The listener looks the record up anew at each change, so it holds neither this panel nor the
    // pointer above.
    SoundTg->AddListener([](bool on) {
      if (UserData* record = UserDataHelper::data()) record->audioOn = on;
      UserDataHelper::Save();
      // A switch clicks as a button does; after the change, so switching the sound on is heard.
      AudioManager::Click();
    });
  }
  if (MusicTg) {
    MusicTg->SetIsOn(data->musicOn, false);
    MusicTg->AddListener([](bool on) {
      if (UserData* record = UserDataHelper::data()) record->musicOn = on;
      UserDataHelper::Save();
      // Music already playing has to be told; sound needs no such call, as the next sound played
      // reads the record.
      AudioManager::SetMusic(on);
      AudioManager::Click();
    });
  }
}

bool StopPanel::OnBackKey() {
  close();
  return true;
}

void StopPanel::OnClose(const std::string&) { close(); }

void StopPanel::OnRestart(const std::string&) {
  close();
  if (Battle::Instance) Battle::Instance->reStart();
}

void StopPanel::OnHome(const std::string&) {
  // Without the event object the button does nothing.
  if (Battle::eevent) Battle::eevent->Execute(EEventName::BT_EXIT, true);
}

void StopPanel::close() {
  sceneObject().Destroy();
  if (Battle::Instance) Battle::Instance->pause(false);
  if (Battle::eevent) Battle::eevent->Remove(EEventName::BT_EXIT, EEvent::Handler::Bind(this, &StopPanel::exit));
}

void StopPanel::exit(const std::any& a) {
  close();
  // The pointer form gives null rather than throwing when the value is not a bool, so only a true
  // bool opens the start panel.
  const bool* home = std::any_cast<bool>(&a);
  if (home && *home) GGUI::AddPanel(UIName::LoginPanel);
}

static const auto registered = ComponentRegistry::Define<StopPanel>("StopPanel")
                                   .field("closeBtn", &StopPanel::closeBtn)
                                   .field("continueBtn", &StopPanel::continueBtn)
                                   .field("RestartBtn", &StopPanel::RestartBtn)
                                   .field("HomeBtn", &StopPanel::HomeBtn)
                                   .field("MusicTg", &StopPanel::MusicTg)
                                   .field("SoundTg", &StopPanel::SoundTg);
