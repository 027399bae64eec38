#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <string_view>

#include "app/autoplay/autoplay_options.h"
#include "app/autoplay/board_view.h"
#include "app/autoplay/hand.h"
#include "app/autoplay/item_chooser.h"
#include "app/autoplay/level_report.h"
#include "app/autoplay/skill_profile.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

// The automatic player: it looks at the screen once its finger is free, decides as a person
// would and taps through the real input path. On the start panel it plays; on the board it
// clears sets, reaching for an item when the tiles near the top; on the end panel it goes on to
// the next level or tries again, doubling its gold or reviving by an advertisement when it
// accepts them; on a free item's offer and on an advertisement it does what its setting says.
// It never calls into the battle or the panels: what the screen shows is all it reads.
class Autoplayer : public Component {
 public:
  // Starts playing with these options; `seed` makes its reactions and slips repeatable, `sink`
  // takes its finger's pointer events (the window's own sink, or the input queue).
  void Begin(const AutoplayOptions& options, std::uint64_t seed, Hand::Sink sink);

  int levelsEnded() const { return levelsEnded_; }
  int levelsWon() const { return levelsWon_; }
  const Hand* hand() const { return hand_.get(); }
  // What it has written down of the level in play, or of the level just ended.
  const LevelReport& report() const { return *report_; }

 protected:
  void Update() override;

 private:
  void Act();
  void PlayBoard();
  void FollowGuide();
  bool ReachForItem(const BoardView& view);
  ItemChooser::Situation ItemSituation(const BoardView& view) const;
  void UseItem(ItemChooser::Item item, const ItemChooser::Situation& now);
  bool OnEmptyBoard(const BoardView& view);
  void OnLevelEnd(bool won);
  void OnPrompt();
  void OnAdvertisement();
  void Press(std::string_view button, float delay);
  void TapTile(const BoardView& view, int tile, float delay);
  // A wait drawn around `seconds` by the player's jitter.
  float Vary(float seconds);
  float Draw();

  AutoplayOptions options_;
  SkillProfile skill_;
  std::unique_ptr<Hand> hand_;
  std::unique_ptr<LevelReport> report_;
  std::mt19937_64 dice_;
  float clock_ = 0;
  float lastIce_ = -100;
  float lastItem_ = -100;
  float emptySince_ = -1;  // when the board was last seen with no tile on it; -1 while it has some
  bool restarting_ = false;
  // What an advertisement is watched for.
  enum class Offer { None, Clear, Frost, Gold, Revive };
  Offer offered_ = Offer::None;  // an item pressed without its gold: the free item's offer
  Offer watching_ = Offer::None;
  Ref<SceneObject> endPanel_;  // the end panel last handled
  Ref<SceneObject> hud_;       // the HUD of the level in play, for one revive a level
  bool doubleTried_ = false;
  bool reviveTried_ = false;
  bool quitWhenIdle_ = false;
  bool quitPosted_ = false;
  int levelsEnded_ = 0;
  int levelsWon_ = 0;
  // The board at the last look, and at the last check on a tile the finger follows: kept, so
  // that looking again reuses their room.
  BoardView seen_;
  BoardView followed_;
};
