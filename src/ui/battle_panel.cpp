#include "ui/battle_panel.h"

#include <string>

#include "ads/ad_manager.h"
#include "audio/audio_manager.h"
#include "battle/battle.h"
#include "battle/battle_data.h"
#include "battle/map_controller.h"
#include "core/event_tracker.h"
#include "core/ggui.h"
#include "data/data_cfg.h"
#include "data/user_data.h"
#include "data/user_data_helper.h"
#include "lang/lang.h"
#include "lang/lang_id.h"
#include "platform/scene/component_fields.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/renderer.h"
#include "platform/ui/text.h"
#include "ui/tip_panel.h"

namespace {
// A full score fills this share of the bar; the rest of it is the bar's end cap.
constexpr float kFullScoreFill = 0.65f;
constexpr float kFrostSeconds = 6;

void Pause(bool paused) {
  if (Battle::Instance) Battle::Instance->pause(paused);
}

// Needs no panel, as FrostAction doesn't either, so both still work when an advertisement's result
// arrives after the panel is gone.
void ClearAction() {
  EventTracker::TrackEvent("LevelClean_Use", std::to_string(BattleData::Level));
  EventTracker::TrackEvent("PropsCleanUse_Times", "");
  if (Battle::mapController) Battle::mapController->clearAllTiles();
}

void FrostAction() {
  EventTracker::TrackEvent("LevelFrost_Use", std::to_string(BattleData::Level));
  EventTracker::TrackEvent("PropsFrostUse_Times", "");
  if (Battle::mapController) Battle::mapController->slow(kFrostSeconds);
}
}  // namespace

void BattlePanel::Start() {
  const cf_const& prices = DataCfg::instance.const_config;
  clearItemPrice = prices.CleanItemPrice;
  iceItemPrice = prices.IceItemPrice;
  if (clearPriceText) clearPriceText->text = std::to_string(clearItemPrice);
  if (icePriceText) icePriceText->text = std::to_string(iceItemPrice);
  if (Battle::eevent) Battle::eevent->Register(EEventName::BT_EXIT, EEvent::Handler::Bind(this, &BattlePanel::exit));
  if (backBtn) GGUI::AddClickEvent(*backBtn, Callback<const std::string&>::Bind(this, &BattlePanel::OnBack));
  if (clearBtn) GGUI::AddClickEvent(*clearBtn, Callback<const std::string&>::Bind(this, &BattlePanel::OnClear));
  if (iceBtn) GGUI::AddClickEvent(*iceBtn, Callback<const std::string&>::Bind(this, &BattlePanel::OnIce));
  refresh();
  // The bar's stars light up in play: lit, each is ready from the level's opening.
  if (Renderer* renderer = lightStar ? sceneObject().engine().findService<Renderer>() : nullptr)
    for (const Ref<Image>& star : ltStars)
      if (star) renderer->Prepare(*lightStar, star->sceneObject().transform, Renderer::kAsItIs);
}

void BattlePanel::refresh() {
  // Without a player record the label keeps the template's text.
  if (const UserData* data = UserDataHelper::data(); data && levelText)
    levelText->text = std::to_string(data->levelNow);
  // Read once per panel: addScore clamps to this maximum and UpdateScore divides by it.
  totalScore = BattleData::cfgDiff.maxScore;
  starNum = 0;
  scoreNum = 0;
}

// Keeps scoreNum between 0 and the maximum, also for a negative score: with a maximum of 300, 280
// + 50 stops at 300 and 20 - 50 stops at 0.
void BattlePanel::addScore(std::int32_t score) {
  scoreNum += score;
  if (scoreNum < 0) {
    scoreNum = 0;
  } else if (scoreNum > totalScore) {
    scoreNum = totalScore;
  }
  UpdateScore();
}

void BattlePanel::UpdateScore() {
  // The tables guarantee a maximum above 0; a broken one shows an empty bar rather than NaN.
  if (totalScore <= 0) return;
  const float score = static_cast<float>(scoreNum);
  const float total = static_cast<float>(totalScore);
  // Half of the maximum score fills 0.5 * 0.65 = 0.325 of the image.
  if (progressImage) progressImage->fillAmount = score / total * kFullScoreFill;
  // One star for each full third of the maximum: out of 300, a score of 99 gives 0 stars, 100
  // gives 1, 299 gives 2 and 300 gives 3. EndPanel reads this number to work out the gold of a
  // win, so a change here also changes the reward.
  starNum = static_cast<std::int32_t>(score / (total / 3.f));
  for (std::size_t i = 0; i < ltStars.size(); ++i) {
    if (static_cast<std::int32_t>(i) < starNum && ltStars[i]) ltStars[i]->sprite = lightStar;
  }
}

// The event's payload is not looked at: this panel goes whether or not the start panel follows.
void BattlePanel::exit(const std::any&) { sceneObject().Destroy(); }

bool BattlePanel::OnBackKey() {
  // Also while paused: an advertisement closed early leaves the battle paused with nothing over
  // the board, and the pause panel is the way back into play.
  if (!Battle::Instance) return false;
  // OnBack doesn't use the name it is given, so an empty one will do.
  OnBack("");
  return true;
}

void BattlePanel::OnBack(const std::string&) {
  Pause(true);
  // Without its template there is no panel to resume from: the level plays on.
  if (!GGUI::AddPanel(UIName::StopPanel)) Pause(false);
}

void BattlePanel::OnClear(const std::string&) {
  // The board refuses a second sweep while one runs, so the press must not cost anything.
  if (Battle::mapController && Battle::mapController->isClearing()) return;
  UseItem(clearItemPrice, "AdClean", ClearAction);
}

void BattlePanel::OnIce(const std::string&) { UseItem(iceItemPrice, "AdFrost", FrostAction); }

void BattlePanel::UseItem(std::int32_t price, const std::string& adId, const std::function<void()>& action) {
  AudioManager::PlayOnce("propUse");
  // The price goes in as a negative change. On true the action runs at once; on false it is handed
  // on unchanged, so gold and advertisement lead to the same effect.
  if (UserDataHelper::ChangeGold(-price, 0)) {
    action();
    return;
  }
  NotEnoughGold(adId, action);
}

void BattlePanel::NotEnoughGold(const std::string& adId, std::function<void()> succToDo) {
  Pause(true);
  SceneObject* panel = GGUI::AddPanel(UIName::TipPanel);
  TipPanel* tip = panel ? panel->GetComponent<TipPanel>() : nullptr;
  if (!tip) {
    // No offer can be shown (the loader has told why): the level plays on without the item.
    if (panel) panel->Destroy();
    Pause(false);
    return;
  }
  auto onResult = [succToDo](const std::string& result) {
    if (result == "succ") {
      Pause(false);
      succToDo();
    }
    Pause(false);
  };
  tip->SetTip(
      Lang::Get(LangId::FreeItem),
      [adId, onResult] {
        if (AdManager::instance) {
          AdManager::instance->ShowRewardAd(onResult, adId);
        } else {
          onResult("noready");  // the first scene carries no ad service
        }
      },
      nullptr);
}

// The strings are the names by which templates set these members, so renaming one here means
// renaming it in the templates too.
static const auto registered = ComponentRegistry::Define<BattlePanel>("BattlePanel")
                                   .field("levelText", &BattlePanel::levelText)
                                   .field("backBtn", &BattlePanel::backBtn)
                                   .field("clearBtn", &BattlePanel::clearBtn)
                                   .field("clearPriceText", &BattlePanel::clearPriceText)
                                   .field("iceBtn", &BattlePanel::iceBtn)
                                   .field("icePriceText", &BattlePanel::icePriceText)
                                   .field("progressImage", &BattlePanel::progressImage)
                                   .field("ltStars", &BattlePanel::ltStars)
                                   .field("darkStar", &BattlePanel::darkStar)
                                   .field("lightStar", &BattlePanel::lightStar)
                                   .field("starPos", &BattlePanel::starPos);
