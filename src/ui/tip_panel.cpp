/*
 * Shows a question and passes the answer to the caller's callbacks. SetTip stores the text and
 * both actions; Start binds the buttons, and the handlers look the actions up at the click, so
 * SetTip may come before or after Start. Each way out destroys the panel, but only the close
 * button and the back key resume the battle.
 */
#include "ui/tip_panel.h"

#include "battle/battle.h"
#include "core/ggui.h"
#include "platform/scene/component_fields.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

void TipPanel::SetTip(const std::string& content, std::function<void()> yesCall, std::function<void()> noCall) {
  if (contentText) contentText->text = content;
  yesCallBack = std::move(yesCall);
  noCallBack = std::move(noCall);
}

void TipPanel::Start() {
  if (closeButton)
    GGUI::AddClickEvent(*closeButton, Callback<const std::string&>::Bind(this, &TipPanel::OnCloseButtonClick));
  auto yes = [this](const std::string&) { OnYesButtonClick(); };
  if (watchButton) GGUI::AddClickEvent(*watchButton, yes);
  if (yesButton) GGUI::AddClickEvent(*yesButton, yes);
  if (noButton) GGUI::AddClickEvent(*noButton, [this](const std::string&) { OnNoButtonClick(); });
}

bool TipPanel::OnBackKey() {
  OnCloseButtonClick("");
  return true;
}

void TipPanel::OnCloseButtonClick(const std::string&) {
  if (Battle::Instance) Battle::Instance->pause(false);
  close();
}

void TipPanel::OnYesButtonClick() {
  // The callback is read after close, so it relies on Destroy leaving this component in place
  // until the method returns.
  close();
  if (yesCallBack) yesCallBack();
}

void TipPanel::OnNoButtonClick() {
  close();
  // An empty function would throw when called, hence the test.
  if (noCallBack) noCallBack();
}

void TipPanel::close() { sceneObject().Destroy(); }

static const auto registered = ComponentRegistry::Define<TipPanel>("TipPanel")
                                   .field("closeButton", &TipPanel::closeButton)
                                   .field("yesButton", &TipPanel::yesButton)
                                   .field("noButton", &TipPanel::noButton)
                                   .field("watchButton", &TipPanel::watchButton)
                                   .field("contentText", &TipPanel::contentText);
