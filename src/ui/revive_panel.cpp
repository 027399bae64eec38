/*
 * Counts the offer's seconds down in Update and ends it one of two ways. TimeUp, reached by the
 * clock or by the back key, closes the panel and opens the end panel as a loss; a "succ" from the
 * advertisement closes it, unpauses the battle and sweeps the board. A tap on the button clears
 * isTime, which holds the countdown still, and an answer other than "succ" sets it again.
 */
#include "ui/revive_panel.h"

#include <cmath>

#include "ads/ad_manager.h"
#include "battle/battle.h"
#include "battle/map_controller.h"
#include "core/ggui.h"
#include "platform/scene/component_fields.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

void RevivePanel::Start() {
  passTime = endTime;
  if (reviveBtn) GGUI::AddClickEvent(*reviveBtn, Callback<const std::string&>::Bind(this, &RevivePanel::OnRevive));
}

void RevivePanel::Update() {
  if (!isTime) return;
  passTime -= Time::deltaTime;
  if (passTime <= 0) {
    TimeUp();
    return;
  }
  if (timeProgress) timeProgress->fillAmount = passTime / endTime;
  // Rounded up, so 2.1 seconds left show as 3, and 0 appears only through TimeUp.
  if (timeText) timeText->text = std::to_string(static_cast<int>(std::ceil(passTime)));
}

bool RevivePanel::OnBackKey() {
  // Also while it waits for an advertisement: one closed before its reward never answers, and
  // the back key is then the way on.
  TimeUp();
  return true;
}

void RevivePanel::TimeUp() {
  if (timeText) timeText->text = "0";
  isTime = false;
  EndTimeToDo();
}

void RevivePanel::EndTimeToDo() {
  close();
  Battle::OpenEndPanel(false);
}

void RevivePanel::OnRevive(const std::string&) {
  isTime = false;
  // The back key can close the panel before the answer comes, so the callback holds a Ref and
  // stops once the panel is gone.
  auto onResult = [self = Ref<RevivePanel>(this)](const std::string& result) {
    if (!self) return;
    if (result != "succ") {
      self->isTime = true;  // on from where it stopped
      return;
    }
    self->close();
    if (Battle::Instance) Battle::Instance->pause(false);
    if (Battle::mapController) Battle::mapController->clearAllTiles();
  };
  if (AdManager::instance) {
    AdManager::instance->ShowRewardAd(onResult, "AdRevive");
  } else {
    onResult("noready");  // a scene without the ad service
  }
}

void RevivePanel::close() { sceneObject().Destroy(); }

static const auto registered = ComponentRegistry::Define<RevivePanel>("RevivePanel")
                                   .field("reviveBtn", &RevivePanel::reviveBtn)
                                   .field("timeProgress", &RevivePanel::timeProgress)
                                   .field("timeText", &RevivePanel::timeText);
