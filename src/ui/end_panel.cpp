/*
 * Shows the result of a level as a win or a loss and carries out what the player picks next.
 * SetSucess fills the shared parts and hands over to ShowWin or ShowLoss, each of which wires its
 * own buttons. The gold of a win is only noted in goldGot, may be doubled by an advertisement, and
 * is paid when close() runs. Next, restart and revive call close() directly, while going home
 * raises BT_EXIT, whose handler exit() closes the panel and opens the login panel.
 */
#include "ui/end_panel.h"

#include "ads/ad_manager.h"
#include "audio/audio_manager.h"
#include "battle/battle.h"
#include "battle/battle_data.h"
#include "battle/battle_hud.h"
#include "battle/map_controller.h"
#include "battle/target_controller.h"
#include "core/event_tracker.h"
#include "core/gg_log.h"
#include "core/ggui.h"
#include "data/data_cfg.h"
#include "data/user_data.h"
#include "data/user_data_helper.h"
#include "lang/lang.h"
#include "lang/lang_id.h"
#include "platform/scene/component_fields.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace {
constexpr Vec2 kWinCardSize{480, 668};
constexpr Vec2 kLossCardSize{480, 592};

std::string LevelParam() { return std::to_string(BattleData::Level); }

// The gold that a win with `stars` stars earns; none below one star.
std::int32_t GoldForStars(std::int32_t stars) {
  const cf_const& reward = DataCfg::instance.const_config;
  // Any count outside 1 to 3 earns nothing, a higher one included.
  switch (stars) {
    case 1: return reward.RewardOneStar;
    case 2: return reward.RewardTwoStar;
    case 3: return reward.RewardThreeStar;
    default: return 0;
  }
}

// Without an ad service the callback runs before this function returns. Callers treat every result
// other than "succ" as no reward.
void ShowRewardAd(const std::string& placement, AdManager::EndCall onResult) {
  if (AdManager::instance) {
    AdManager::instance->ShowRewardAd(std::move(onResult), placement);
  } else {
    onResult("noready");  // a scene without the ad service
  }
}

// Like the two helpers below, this skips a reference that is not set, so a template may leave
// parts out.
void SetText(const Ref<Text>& label, const std::string& text) {
  if (label) label->text = text;
}

void Show(const Ref<SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void OnClick(const Ref<Button>& button, Callback<const std::string&> call) {
  if (button) GGUI::AddClickEvent(*button, std::move(call));
}
}  // namespace

EndPanel::EndPanel() = default;
EndPanel::~EndPanel() = default;

void EndPanel::SetSucess(bool isSucess) {
  GGLog::Log("set succss");
  isSucess_ = isSucess;
  SetText(levelText, Lang::GetFormat(LangId::Level, std::to_string(BattleData::Level)));
  Show(endStarLight, isSucess);
  Show(vectoryObj, isSucess);
  Show(fallObj, !isSucess);
  if (isSucess) {
    ShowWin();
  } else {
    ShowLoss();
  }
}

void EndPanel::ShowWin() {
  if (bgImage) bgImage->transform.sizeDelta = kWinCardSize;
  EventTracker::TrackEvent("LevelGame_Complete", LevelParam());
  if (const UserData* data = UserDataHelper::data(); data && data->daysSign == 1)
    EventTracker::TrackEvent("LevelFin_Firstday_Level", LevelParam());
  // The result is read from the battle panel, so SetSucess has to run while that panel is still
  // set; otherwise the win counts as 0 stars and 0 points. With a maximum of 3000, a score of 2100
  // gives 2100 / 1000, cut to 2 stars.
  const std::int32_t starNum = Battle::battlePanel ? Battle::battlePanel->starNum : 0;
  const std::int32_t scoreNum = Battle::battlePanel ? Battle::battlePanel->scoreNum : 0;
  setStar(starNum);
  // Nothing is paid yet: close() hands out whatever goldGot holds by then.
  goldGot = GoldForStars(starNum);
  SetText(goldText, "+" + std::to_string(goldGot));
  SetText(goldDoubleText, "+" + std::to_string(goldGot * 2));
  SetText(scoreText, Lang::GetFormat(LangId::Score, std::to_string(scoreNum)));
  AudioManager::PlayOnce("win");
  OnClick(doubleAdBtn, Callback<const std::string&>::Bind(this, &EndPanel::OnDoubleAd));
  OnClick(homeBtn, Callback<const std::string&>::Bind(this, &EndPanel::OnHome));
  OnClick(nextBtn, Callback<const std::string&>::Bind(this, &EndPanel::OnNext));
}

void EndPanel::ShowLoss() {
  if (bgImage) bgImage->transform.sizeDelta = kLossCardSize;
  EventTracker::TrackEvent("LevelGame_Fail", LevelParam());
  setStar(0);
  AudioManager::PlayOnce("lose");
  if (trans && container) openTargets = std::make_unique<TargetController>(false, trans.get(), container.get());
  // Despite its name, homeBtn2 offers the revive. A loss wires no button to OnHome; the back key
  // leads home instead.
  OnClick(homeBtn2, Callback<const std::string&>::Bind(this, &EndPanel::OnRevive));
  OnClick(RestartBtn, Callback<const std::string&>::Bind(this, &EndPanel::OnRestart));
}

// Everything is switched off first, so an earlier result leaves no star lit. With 2 of three
// toggles the first two end up on, and a count beyond the list stops at its end.
void EndPanel::setStar(std::int32_t star) {
  for (const Ref<Toggle>& toggle : stars)
    if (toggle) toggle->SetIsOn(false);
  for (std::size_t i = 0; i < stars.size() && static_cast<std::int32_t>(i) < star; ++i)
    if (stars[i]) stars[i]->SetIsOn(true);
}

void EndPanel::Start() {
  if (Battle::eevent) Battle::eevent->Register(EEventName::BT_EXIT, EEvent::Handler::Bind(this, &EndPanel::exit));
}

void EndPanel::OnDestroy() { StopListening(); }

void EndPanel::StopListening() {
  // No handle is kept from Start, so the handler has to be bound to the same object and method as
  // there.
  if (Battle::eevent) Battle::eevent->Remove(EEventName::BT_EXIT, EEvent::Handler::Bind(this, &EndPanel::exit));
}

// Only a win is tracked as a return from a completed level. The key is taken in both cases, so no
// panel beneath reacts to it.
bool EndPanel::OnBackKey() {
  if (isSucess_) {
    OnHome("");
  } else {
    GoToHome();
  }
  return true;
}

void EndPanel::OnDoubleAd(const std::string&) {
  // The advertisement may end after the panel has gone, so the callback holds a Ref and checks it
  // rather than capturing a bare pointer.
  ShowRewardAd("AdLevelCoin", [self = Ref<EndPanel>(this)](const std::string& result) {
    if (result != "succ" || !self) return;
    // A win worth 30 becomes 60, and close() then pays 60. Hiding the button afterwards keeps a
    // further press from doubling it again; after a failed advertisement it stays for another try.
    self->goldGot *= 2;
    SetText(self->goldText, "+" + std::to_string(self->goldGot));
    if (self->doubleAdBtn) self->doubleAdBtn->sceneObject().SetActive(false);
  });
}

void EndPanel::OnHome(const std::string&) {
  EventTracker::TrackEvent("LevelComplete_Back", LevelParam());
  GoToHome();
}

void EndPanel::OnNext(const std::string&) {
  EventTracker::TrackEvent("LevelComplete_Continue", LevelParam());
  // Closing comes first, so the gold is paid, the pause lifted and the exit handler removed before
  // the battle starts over.
  close();
  // The win has already moved the record on, so this starts the next level.
  if (Battle::Instance) Battle::Instance->reStart();
}

void EndPanel::OnRevive(const std::string&) {
  ShowRewardAd("AdRevive", [self = Ref<EndPanel>(this)](const std::string& result) {
    if (result != "succ" || !self) return;
    // The level goes on instead of restarting: close() lifts the pause, then the board is swept.
    // Any other result leaves the panel open.
    self->close();
    if (Battle::mapController) Battle::mapController->clearAllTiles();
  });
}

void EndPanel::OnRestart(const std::string&) {
  close();
  // The same level, at the difficulty the loss has already lowered.
  if (Battle::Instance) Battle::Instance->reStart();
}

void EndPanel::close() {
  // The object stays in memory until the frame ends, so the members used below are still there.
  sceneObject().Destroy();
  UserDataHelper::ChangeGold(goldGot, 0);
  if (Battle::Instance) Battle::Instance->pause(false);
  // Unsubscribing at once matters: a BT_EXIT raised later would run exit() and close() again and
  // pay the gold twice.
  StopListening();
}

void EndPanel::exit(const std::any& a) {
  close();
  // The pointer form of any_cast gives null for an empty or differently typed value instead of
  // throwing. Such an exit, or one carrying false, closes the panel without opening the login
  // panel.
  const bool* toStartPanel = std::any_cast<bool>(&a);
  if (toStartPanel && *toStartPanel) GGUI::AddPanel(UIName::LoginPanel);
}

void EndPanel::GoToHome() {
  // Raised as an event because the battle panel listens for it too and removes itself. The payload
  // must be a real bool, as exit() looks for exactly that type.
  if (Battle::eevent) Battle::eevent->Execute(EEventName::BT_EXIT, true);
}

// The field names are separate strings, so renaming a member does not rename its field.
static const auto registered = ComponentRegistry::Define<EndPanel>("EndPanel")
                                   .field("levelText", &EndPanel::levelText)
                                   .field("endStarLight", &EndPanel::endStarLight)
                                   .field("bgImage", &EndPanel::bgImage)
                                   .field("stars", &EndPanel::stars)
                                   .field("vectoryObj", &EndPanel::vectoryObj)
                                   .field("goldText", &EndPanel::goldText)
                                   .field("goldDoubleText", &EndPanel::goldDoubleText)
                                   .field("scoreText", &EndPanel::scoreText)
                                   .field("doubleAdBtn", &EndPanel::doubleAdBtn)
                                   .field("homeBtn", &EndPanel::homeBtn)
                                   .field("nextBtn", &EndPanel::nextBtn)
                                   .field("fallObj", &EndPanel::fallObj)
                                   .field("trans", &EndPanel::trans)
                                   .field("container", &EndPanel::container)
                                   .field("homeBtn2", &EndPanel::homeBtn2)
                                   .field("RestartBtn", &EndPanel::RestartBtn);
