#include "app/autoplay/autoplayer.h"

#include <algorithm>
#include <cstdlib>

#include "app/autoplay/board_reader.h"
#include "app/autoplay/item_chooser.h"
#include "app/autoplay/move_chooser.h"
#include "app/autoplay/screen_reader.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/time.h"
#include "platform/ui/app_events.h"

namespace {

// Reading a panel takes a moment longer than finding a tile.
constexpr float kPanelReadSeconds = 0.6f;
// How long the player watches a screen that asks nothing of it before looking again.
constexpr float kGlanceSeconds = 0.1f;
// The ice pulses; it counts as still there for a moment after it fades out.
constexpr float kIceMemorySeconds = 1.2f;
// An item is not pressed again while the last one is still taking effect.
constexpr float kItemCooldownSeconds = 3.f;

// How long an empty board is watched for rows to come before the player does something about it.
constexpr float kEmptyBoardPatienceSeconds = 3.f;

// The guide's bubble holds a sentence or two.
constexpr float kGuideReadSeconds = 1.2f;

constexpr const char* kGuide = "Canvas/lightingNode";
constexpr const char* kGoldLabel = "Canvas/BattlePanel/Gold/Amount";
constexpr const char* kBackButton = "Canvas/BattlePanel/Top/Back";
constexpr const char* kClearButton = "Canvas/BattlePanel/Items/Clear";
constexpr const char* kFrostButton = "Canvas/BattlePanel/Items/Frost";
// The price labels on those two buttons, whole, since the player reads them at every look.
constexpr const char* kClearPrice = "Canvas/BattlePanel/Items/Clear/Price/Amount";
constexpr const char* kFrostPrice = "Canvas/BattlePanel/Items/Frost/Price/Amount";

int PicturesInView(const BoardView& view) {
  int pictures = 0;
  for (auto tile = view.tiles.begin(); tile != view.tiles.end(); ++tile)
    if (std::none_of(view.tiles.begin(), tile, [&](const SeenTile& t) { return t.picture == tile->picture; }))
      ++pictures;
  return pictures;
}

// The digits of a label ("1,250" reads 1250); 0 when it shows none.
int NumberIn(const std::string& text) {
  int value = 0;
  for (char c : text)
    if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
  return value;
}

bool InReach(Engine& engine, const SeenTile& tile) {
  SceneObject* img = tile.object ? tile.object->Find("img") : nullptr;
  return img && ScreenReader::Reaches(engine, tile.at, *img);
}

}  // namespace

void Autoplayer::Begin(const AutoplayOptions& options, std::uint64_t seed, Hand::Sink sink) {
  options_ = options;
  skill_ = SkillProfile::FromSkill(options.skill);
  hand_ = std::make_unique<Hand>(std::move(sink));
  report_ = std::make_unique<LevelReport>(options.reportFile, skill_.skill, seed);
  dice_.seed(seed);
}

float Autoplayer::Draw() {
  // 24 bits of the engine's output: the same numbers on every standard library.
  return static_cast<float>(dice_() >> 40) / static_cast<float>(1 << 24);
}

float Autoplayer::Vary(float seconds) { return seconds * (1 + skill_.jitter * (2 * Draw() - 1)); }

void Autoplayer::Update() {
  if (!hand_ || quitPosted_) return;
  const float dt = Time::deltaTime;
  clock_ += dt;
  hand_->Advance(dt);
  report_->Observe(dt);
  if (hand_->busy()) return;
  if (!endPanel_) report_->Flush();
  if (quitWhenIdle_) {
    // The last level's end panel has been closed: its gold is in the record.
    sceneObject().engine().service<AppEvents>().Post(AppEvents::Kind::QuitRequested);
    quitPosted_ = true;
    return;
  }
  Act();
}

void Autoplayer::Press(std::string_view button, float delay) {
  Engine* engine = &sceneObject().engine();
  std::string path(button);
  hand_->TapAfter(Vary(delay), [engine, path] { return ScreenReader::ButtonAt(*engine, path); });
}

void Autoplayer::Act() {
  using Screen = ScreenReader::Screen;
  Engine& engine = sceneObject().engine();
  // A new level brings a new HUD; a revived one keeps its own.
  SceneObject* hud = ScreenReader::Find(engine, "Canvas/BattlePanel");
  if (hud && hud != hud_.get()) {
    hud_ = Ref<SceneObject>(hud);
    reviveTried_ = false;
  }
  switch (ScreenReader::Current(engine)) {
    case Screen::Start: Press("Canvas/LoginPanel/Card/Start", kPanelReadSeconds); return;
    case Screen::Board: PlayBoard(); return;
    case Screen::Tutorial: FollowGuide(); return;
    case Screen::Prompt: OnPrompt(); return;
    case Screen::Pause:
      if (restarting_) report_->Abandoned();
      Press(restarting_ ? "Canvas/StopPanel/Card/Restart" : "Canvas/StopPanel/Card/Continue", kPanelReadSeconds);
      restarting_ = false;
      return;
    case Screen::Won: OnLevelEnd(true); return;
    case Screen::Lost: OnLevelEnd(false); return;
    case Screen::Revive:
      if (options_.acceptAds && !reviveTried_) {
        reviveTried_ = true;
        watching_ = Offer::Revive;
        Press("Canvas/RevivePanel/Card/Revive", kPanelReadSeconds);
      } else {
        hand_->Rest(kGlanceSeconds);  // the countdown runs out into the end panel
      }
      return;
    case Screen::Advertisement: OnAdvertisement(); return;
    case Screen::Nothing: hand_->Rest(kGlanceSeconds); return;
  }
}

// The first level's guide dims the screen and takes every tap; it shows its "tap to continue"
// sign once a tap counts. The player reads the bubble, then taps the highlighted frame: the
// targets first, then the three tiles of the first row.
void Autoplayer::FollowGuide() {
  Engine& engine = sceneObject().engine();
  SceneObject* guide = ScreenReader::Find(engine, kGuide);
  SceneObject* sign = guide ? guide->Find("Bubble/Continue") : nullptr;
  if (!sign || !sign->activeInHierarchy()) {
    hand_->Rest(kGlanceSeconds);
    return;
  }
  Engine* at = &engine;
  hand_->TapAfter(Vary(kGuideReadSeconds), [at]() -> std::optional<Vec2> {
    SceneObject* node = ScreenReader::Find(*at, kGuide);
    SceneObject* frame = node ? node->Find("Frame") : nullptr;
    if (!frame || !frame->activeInHierarchy()) return std::nullopt;
    Vec2 middle = frame->transform.TransformPoint(frame->transform.rect().center());
    if (!ScreenReader::Reaches(*at, middle, *node)) return std::nullopt;
    return middle;
  });
}

void Autoplayer::OnPrompt() {
  if (options_.acceptAds) {
    watching_ = offered_;
    Press("Canvas/TipPanel/Card/Watch", kPanelReadSeconds);
  } else {
    Press("Canvas/TipPanel/Card/Close", kPanelReadSeconds);
  }
  offered_ = Offer::None;
}

void Autoplayer::OnAdvertisement() {
  Engine& engine = sceneObject().engine();
  // Watched to its end: the countdown no longer counts the reward down.
  bool rewardDue = ScreenReader::TextAt(engine, "Canvas/AdPanel/Countdown").starts_with("Reward in");
  if (rewardDue || !ScreenReader::ButtonAt(engine, "Canvas/AdPanel/Close")) {
    hand_->Rest(0.25f);
    return;
  }
  report_->AdWatched();
  switch (watching_) {
    case Offer::Clear: report_->ClearItemUsed(); break;
    case Offer::Frost: report_->FrostItemUsed(); break;
    case Offer::Revive: report_->Revived(); break;
    case Offer::Gold:
    case Offer::None: break;
  }
  watching_ = Offer::None;
  Press("Canvas/AdPanel/Close", kPanelReadSeconds);
}

void Autoplayer::OnLevelEnd(bool won) {
  Engine& engine = sceneObject().engine();
  SceneObject* panel = ScreenReader::Find(engine, "Canvas/EndPanel");
  if (panel != endPanel_.get()) {
    endPanel_ = Ref<SceneObject>(panel);
    doubleTried_ = false;
    report_->LevelEnded(won);
    ++levelsEnded_;
    levelsWon_ += won;
  }
  const bool last = options_.levels > 0 && levelsEnded_ >= options_.levels;
  if (won && options_.acceptAds && !doubleTried_ && !last) {
    doubleTried_ = true;
    watching_ = Offer::Gold;
    Press("Canvas/EndPanel/Card/Win/Double", kPanelReadSeconds);
    return;
  }
  if (!won && options_.acceptAds && !reviveTried_ && !last) {
    reviveTried_ = true;
    watching_ = Offer::Revive;
    Press("Canvas/EndPanel/Card/Lose/Revive", kPanelReadSeconds);
    return;
  }
  Press(won ? "Canvas/EndPanel/Card/Win/Next" : "Canvas/EndPanel/Card/Lose/Restart", kPanelReadSeconds);
  quitWhenIdle_ = last;
}

ItemChooser::Situation Autoplayer::ItemSituation(const BoardView& view) const {
  Engine& engine = sceneObject().engine();
  ItemChooser::Situation now;
  now.headroomRows = view.headroomRows;
  now.gold = NumberIn(ScreenReader::TextAt(engine, kGoldLabel));
  now.clearPrice = NumberIn(ScreenReader::TextAt(engine, kClearPrice));
  now.frostPrice = NumberIn(ScreenReader::TextAt(engine, kFrostPrice));
  now.frostRunning = clock_ - lastIce_ < kIceMemorySeconds;
  now.acceptAds = options_.acceptAds;
  return now;
}

void Autoplayer::UseItem(ItemChooser::Item item, const ItemChooser::Situation& now) {
  const bool clear = item == ItemChooser::Item::Clear;
  const bool paid = now.gold >= (clear ? now.clearPrice : now.frostPrice);
  if (paid) {
    if (clear) report_->ClearItemUsed();
    else report_->FrostItemUsed();
    offered_ = Offer::None;
  } else {
    offered_ = clear ? Offer::Clear : Offer::Frost;
  }
  lastItem_ = clock_;
  Press(clear ? kClearButton : kFrostButton, skill_.reactionSeconds);
}

bool Autoplayer::ReachForItem(const BoardView& view) {
  if (ScreenReader::IceShowing(sceneObject().engine())) lastIce_ = clock_;
  if (clock_ - lastItem_ < kItemCooldownSeconds || view.sweeping) return false;
  ItemChooser::Situation now = ItemSituation(view);
  ItemChooser::Item item = ItemChooser::Choose(now, skill_);
  if (item == ItemChooser::Item::None) return false;
  UseItem(item, now);
  return true;
}

// Every tile cleared before the last row rose far enough for the next batch: the board deals no
// more rows while it holds no tile. The player sweeps the board with the clear item, which
// deals a fresh batch, or when it cannot pay for one, pauses and plays the level again.
bool Autoplayer::OnEmptyBoard(const BoardView& view) {
  if (view.tilesOnBoard > 0 || view.targets.empty() || view.sweeping) {
    emptySince_ = -1;
    return false;
  }
  if (emptySince_ < 0) emptySince_ = clock_;
  if (clock_ - emptySince_ < kEmptyBoardPatienceSeconds) return false;
  emptySince_ = clock_;
  ItemChooser::Situation now = ItemSituation(view);
  if (now.gold >= now.clearPrice || now.acceptAds) {
    UseItem(ItemChooser::Item::Clear, now);
  } else {
    restarting_ = true;
    Press(kBackButton, kPanelReadSeconds);
  }
  return true;
}

void Autoplayer::TapTile(const BoardView& view, int tile, float delay) {
  Engine* engine = &sceneObject().engine();
  Ref<SceneObject> object = view.tiles[tile].object;
  std::string picture = view.tiles[tile].picture;
  // Followed until the finger comes down: the board moves on meanwhile, and the tile may fall,
  // be swept away or be cleared by an explosion, or disappear under a panel.
  BoardView* now = &followed_;
  hand_->TapAfter(Vary(delay), [engine, object, picture, now]() -> std::optional<Vec2> {
    if (!object || !BoardReader::Look(*engine, *now)) return std::nullopt;
    for (const SeenTile& seen : now->tiles)
      if (seen.object == object && seen.picture == picture && InReach(*engine, seen)) return seen.at;
    return std::nullopt;
  });
}

void Autoplayer::PlayBoard() {
  Engine& engine = sceneObject().engine();
  BoardView* view = &seen_;
  if (!BoardReader::Look(engine, *view) || view->sweeping) {
    hand_->Rest(kGlanceSeconds);
    return;
  }
  if (OnEmptyBoard(*view) || ReachForItem(*view)) return;
  std::optional<int> next;
  // A tile under something (a panel on its way in) is out of reach: the next best one then.
  // Asked of the chosen tile only, since nearly always nothing lies over the board.
  while ((next = MoveChooser::NextTap(*view, skill_.plansAhead)) && !InReach(engine, view->tiles[*next]))
    view->tiles.erase(view->tiles.begin() + *next);
  if (!next) {
    hand_->Rest(kGlanceSeconds);
    return;
  }
  const bool firstOfSet = std::none_of(view->tiles.begin(), view->tiles.end(), [](auto& t) { return t.chosen; });
  float delay = firstOfSet ? skill_.SearchSeconds(PicturesInView(*view)) : skill_.tapIntervalSeconds;
  if (Draw() < skill_.mistakeRate)
    if (std::optional<int> wrong = MoveChooser::WrongTap(*view, *next, Draw())) next = wrong;
  TapTile(*view, *next, delay);
}

// Late in the frame, so that it looks at the board after the battle has moved it.
static const auto registered = ComponentRegistry::Define<Autoplayer>("Autoplayer").order(1000);
