/*
 * Spawns CurrencyText labels over a running level and checks what they show before and after the
 * gold changes. StartLevel fixes the counters and the item price, and a click on the clear item
 * then drives the change through the real purchase path. Other tests cover a label on the start
 * panel, one whose Text was replaced, one that was destroyed, and a template with a bad field.
 */
#include "ui/currency_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data_cfg.h"
#include "data/user_data.h"
#include "data/user_data_helper.h"
#include "data/user_data_manager.h"
#include "platform/scene/component_fields.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/text.h"
#include "support/game_harness.h"
#include "ui/level_in_play.h"
#include "ui/widget_template.h"

namespace {

// Three labels of the player's counters, by name and by number.
const char* const kLabels = R"({
  "name": "Labels",
  "children": [
    { "name": "Gold", "components": [ { "type": "Text", "raycastTarget": false },
                                      { "type": "CurrencyText", "field": "gold", "prefix": "x" } ] },
    { "name": "Clear", "components": [ { "type": "Text", "raycastTarget": false },
                                       { "type": "CurrencyText", "field": "itemClear" } ] },
    { "name": "Frost", "components": [ { "type": "Text", "raycastTarget": false },
                                       { "type": "CurrencyText", "field": 2, "prefix": "ice " } ] }
  ]
})";

// A missing label yields its path in the result, so a failed comparison names it instead of
// crashing on a null object.
std::string Shown(const GameHarness& game, const std::string& path) {
  SceneObject* label = game.Find(path);
  return label ? label->GetComponent<Text>()->text : "(no " + path + ")";
}

// A level with 100 gold, 2 clear and 3 frost items, where the clear item costs 30.
void StartLevel(GameHarness& game) {
  LevelInPlay level(game);
  ASSERT_NO_FATAL_FAILURE(level.Start({.gold = 100}, [&game] {
    // StoredRecord has no item counts, so the hook reads back the record that LevelInPlay has just
    // stored, adds them and stores it again before the game starts.
    UserData record = UserData::FromJson(game.store.GetString(UserData::KEY));
    record.itemClear = 2;
    record.itemTimeSlow = 3;
    game.store.SetString(UserData::KEY, record.ToJson());
    DataCfg::instance.init();  // the start-up's own load then keeps the price set here
    DataCfg::instance.const_config.CleanItemPrice = 30;
  }));
}

// A gold label follows the purchase at once; the item labels keep their numbers.
TEST(CurrencyTextTest, AGoldLabelFollowsAPurchaseAndItemLabelsKeepTheirNumbers) {
  GameHarness game;
  ASSERT_NO_FATAL_FAILURE(StartLevel(game));
  SpawnWidgets(game, kLabels);
  struct Case {
    const char* label;
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"Canvas/Labels/Gold", "x100", "x70"},
      {"Canvas/Labels/Clear", "2", "2"},
      {"Canvas/Labels/Frost", "ice 3", "ice 3"},
      {"Canvas/BattlePanel/Gold/Amount", "100", "70"},  // the HUD's own counter
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(game, c.label), c.before) << c.label;

  ASSERT_TRUE(game.Click("Canvas/BattlePanel/Items/Clear"));
  // 100 gold less the price of 30 set in StartLevel.
  ASSERT_EQ(LevelInPlay::gold(), 70);
  for (const Case& c : cases) EXPECT_EQ(Shown(game, c.label), c.after) << c.label;
}

TEST(CurrencyTextTest, TheStartPanelShowsTheStoredGold) {
  GameHarness game;
  UserData record;
  record.gold = 2345;
  // Day 61 is the harness's own day, so start-up has no new day to count.
  record.daysNewTime = 61;
  record.levelNow = record.levelDifficulty = 1;
  game.store.SetString(UserData::KEY, record.ToJson());
  game.Start();
  EXPECT_EQ(Shown(game, "Canvas/LoginPanel/Gold/Amount"), "2345");
}

// The label it started with is the one it writes: a label put there later is not touched.
TEST(CurrencyTextTest, ALabelThatLostItsTextIgnoresChanges) {
  GameHarness game;
  ASSERT_NO_FATAL_FAILURE(StartLevel(game));
  SceneObject* gold = SpawnWidgets(game, kLabels)->Find("Gold");
  gold->GetComponent<Text>()->Destroy();
  // The frame lets the old text go before another is added to the same object.
  game.Frames(1);
  Text* replacement = gold->AddComponent<Text>();

  ASSERT_TRUE(game.Click("Canvas/BattlePanel/Items/Clear"));
  ASSERT_EQ(LevelInPlay::gold(), 70);
  EXPECT_EQ(replacement->text, "");
  // The HUD's counter did follow, so the purchase was announced and the replacement stayed blank
  // for its own reasons.
  EXPECT_EQ(Shown(game, "Canvas/BattlePanel/Gold/Amount"), "70");
}

TEST(CurrencyTextTest, ADestroyedLabelStopsListening) {
  GameHarness game;
  ASSERT_NO_FATAL_FAILURE(StartLevel(game));
  // The running level may have listeners of its own, so the count is compared with this baseline
  // and not with zero.
  const std::size_t listening = UserDataManager::instance.OnValueChanged.size();
  SceneObject* labels = SpawnWidgets(game, kLabels);
  EXPECT_EQ(UserDataManager::instance.OnValueChanged.size(), listening + 3);

  labels->Destroy();
  game.Frames(1);
  EXPECT_EQ(UserDataManager::instance.OnValueChanged.size(), listening);
  // A change after the labels are gone would call any listener they had left behind.
  EXPECT_TRUE(UserDataHelper::ChangeGold(5, 0));
}

TEST(CurrencyTextTest, AnUnknownCounterIsRefusedNamingTheTemplateAndField) {
  GameHarness game;
  // Raw JSON values, pasted in unquoted: a wrong name, the first number past the allowed 0 to 2,
  // and a value that is neither text nor number. The message must repeat each as written.
  for (const char* value : {R"("silver")", "3", "true"}) {
    SCOPED_TRACE(value);
    const std::string json = std::string(R"({"components": [{"type": "CurrencyText", "field": )") + value + "}]}";
    try {
      ReadWidgets(json);
      ADD_FAILURE() << "read without an error";
    } catch (const TemplateError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Test/Widgets.json: components[0].field: expected \"gold\", "
                                                   "\"itemClear\" or \"itemTimeSlow\" (or 0, 1, 2), got ") +
                                           value);
    }
  }
}

}  // namespace
