#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_hud.h"
#include "platform/scene/ref.h"
#include "ui/back_key_target.h"

class Button;
class Image;
class Sprite;
class Text;

// The panel over the board for the whole of a level: the level number, the back button that
// pauses, the clear and frost items with their gold prices, and the score bar with its stars.
// An item is paid for with gold at once; when the gold is short, the player may watch a rewarded
// advertisement for it instead. The battle opens it and keeps it in Battle::battlePanel.
class BattlePanel : public BattleHud, public BackKeyTarget {
 public:
  // Set on the template; the panel never assigns them.
  Ref<Text> levelText;
  Ref<Button> backBtn;
  Ref<Button> clearBtn;  // a press while the board is still sweeping does nothing
  Ref<Text> clearPriceText;
  Ref<Button> iceBtn;
  Ref<Text> icePriceText;
  Ref<Image> progressImage;           // the score bar, filled by amount
  std::vector<Ref<Image>> ltStars;    // the bar's stars, in the order they light up
  std::shared_ptr<Sprite> darkStar;   // the unlit star, as the template shows it
  std::shared_ptr<Sprite> lightStar;  // the lit star

  void addScore(std::int32_t score) override;
  // The back key does what the back button does.
  bool OnBackKey() override;

 protected:
  void Start() override;

 private:
  void refresh();
  void UpdateScore();
  void exit(const std::any& a);
  void OnBack(const std::string& name);
  void OnClear(const std::string& name);
  void OnIce(const std::string& name);
  // Buys an item for `price` gold and runs `action`, or offers it for an advertisement.
  void UseItem(std::int32_t price, const std::string& adId, const std::function<void()>& action);
  void NotEnoughGold(const std::string& adId, std::function<void()> succToDo);

  std::int32_t totalScore = 0;
  std::int32_t clearItemPrice = 0;
  std::int32_t iceItemPrice = 0;
};
