#include "battle/tile_controller.h"

#include <charconv>

#include "audio/audio_manager.h"
#include "battle/battle.h"
#include "battle/battle_data.h"
#include "battle/battle_utils.h"
#include "battle/cleared_set.h"
#include "battle/level_controller.h"
#include "battle/map_controller.h"
#include "battle/star_fly_controller.h"
#include "battle/target_controller.h"
#include "battle/tile_attachment.h"
#include "battle/tile_container.h"
#include "battle/tile_physics_controller.h"
#include "core/ggui.h"
#include "core/resource_manager.h"
#include "data/data_cfg.h"
#include "platform/animation/tween.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/fade_group.h"
#include "platform/ui/image.h"
#include "platform/ui/renderer.h"

namespace {
const char* const kTemplate = "Prefabs/Battle/Tile";
const char* const kAttachTemplate = "Prefabs/Battle/TileAttach";
const char* const kPopTemplate = "Prefabs/Battle/TilePop";
// The bomb and the bolt stand on a tile of their own, so that they stand out in every set.
const char* const kSpecialCell = "UI/tile_special";
// Contacts slower than this do not bounce, so a tile settling on the one below stays put.
constexpr float kTileVelocityThreshold = 30;
// The attachment template is drawn for a cell this many units wide and scaled to the board's.
constexpr float kAttachTemplateCell = 100;
// A tap's answer: the picture swells by this part of its size and is back within the time.
constexpr float kPopSwell = 0.16f;
constexpr float kPopSeconds = 0.12f;
// A dropped choice shakes sideways, in the picture's units, once it has glided back.
constexpr Vec3 kShakeStrength{12, 0, 0};
constexpr float kShakeSeconds = 0.24f;
constexpr int kShakeSwings = 3;
// A cleared tile's look-alike swells, then shrinks and fades into its star, which grows for the
// same 0.2 s: the swell is over before the star has grown much.
constexpr float kClearSwellScale = 1.2f;
constexpr float kClearSwellSeconds = 0.07f;
constexpr float kClearShrinkScale = 0.3f;
constexpr float kClearShrinkSeconds = 0.13f;

int ParseTileNumber(const std::string& text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}
}  // namespace

TileController::TileController(const std::string& number, TileContainer* pa)
    : container(pa), tileNumber(ParseTileNumber(number)) {
  SceneObject* tile = BattleUtils::GetSceneObject("Tile", pa->trans.get(), "Tile" + std::to_string(pa->num));
  trans = tile;
  tile->transform.SetLocalPosition({0, 0, 0});

  SceneObject& img = BattleUtils::RequireChild(*tile, "img", kTemplate);
  imgTrans = &img;
  BattleUtils::SetTileSprite(BattleUtils::RequireComponent<Image>(img, kTemplate), number);
  if (BattleData::IsSpecial(tileNumber)) {
    Image& cellLook =
        BattleUtils::RequireComponent<Image>(BattleUtils::RequireChild(*tile, "bg", kTemplate), kTemplate);
    cellLook.sprite = ResourceManager::GetSprite(kSpecialCell);
  }
  GGUI::AddClickEvent(BattleUtils::RequireComponent<Button>(img, kTemplate),
                      Callback<const std::string&>::Bind(this, &TileController::click));
  // The picture is drawn by its look, which answers taps by moving; the picture's own rectangle
  // takes the taps and stays put, so where a tap lands means what it always meant.
  SceneObject& look = BattleUtils::RequireChild(img, "look", kTemplate);
  look_ = &look;
  BattleUtils::RequireComponent<Image>(look, kTemplate).sprite = img.GetComponent<Image>()->sprite;
  choose = &BattleUtils::RequireChild(img, "choose", kTemplate);
  choose->SetActive(false);

  if (pa->num == 0) {
    tile->engine().service<PhysicsWorld>().SetVelocityThreshold(kTileVelocityThreshold);
    const cfbt_tile_const& cfg = DataCfg::instance.const_tile;
    clickOffset = {cfg.TagOffsetX, cfg.TagOffsetY, 0};
  }

  Vec2 cell = Battle::mapController->CELL_SIZE;
  tile->transform.SetSizeWithCurrentAnchors(0, cell.x);
  tile->transform.SetSizeWithCurrentAnchors(1, cell.y);
  img.transform.SetSizeWithCurrentAnchors(0, cell.x + imgOffset.x);
  img.transform.SetSizeWithCurrentAnchors(1, cell.y + imgOffset.y);

  physicController = std::make_unique<TilePhysicsController>(tile);
  physicController->onArrived = [this] { settleTileAbove(); };
}

// A falling stack drops with its tiles touching all the way down, so the physics reports no new
// touch between them when the lowest one stops: the stop is passed up the column instead, and
// each tile above that is already within its own cell arrives with it.
void TileController::settleTileAbove() {
  const auto& cells = Battle::mapController->tileContainers;
  int above = container->num - MapController::PER_ROW_COUNT;
  if (above < 0 || above >= static_cast<int>(cells.size())) return;
  if (TileController* upper = cells[above]->tile) upper->physicController->arriveIfWithinCell();
}

TileController::~TileController() = default;

void TileController::preparePictures(Renderer& renderer, const Sprite* star) const {
  if (!trans || !imgTrans) return;
  const cfbt_levelDifficulty& cfg = BattleData::cfgDiff;
  // A picture is held down as it is tapped, swells, and fades as it shrinks away when cleared,
  // over its cell, which only swells and fades; a star only grows.
  constexpr std::uint8_t kPicture = Renderer::kTinted | Renderer::kFaded | Renderer::kScaled;
  constexpr std::uint8_t kCell = Renderer::kFaded | Renderer::kScaled;
  const RectTransform& picture = imgTrans->transform;
  for (int n = 1; n <= cfg.tileTypeCount; ++n)
    if (auto sprite = BattleUtils::TileSprite(std::to_string(n))) renderer.Prepare(*sprite, picture, kPicture);
  const SceneObject* cell = trans->Find("bg");
  if (const Image* look = cell ? cell->GetComponent<Image>() : nullptr; look && look->sprite)
    renderer.Prepare(*look->sprite, cell->transform, kCell);
  const int special = BattleData::SpecialNumber(cfg.specialType);
  if (BattleData::IsSpecial(special)) {
    if (auto sprite = BattleUtils::TileSprite(std::to_string(special))) renderer.Prepare(*sprite, picture, kPicture);
    if (auto sprite = ResourceManager::GetSprite(kSpecialCell); sprite && cell)
      renderer.Prepare(*sprite, cell->transform, kCell);
  }
  if (star) renderer.Prepare(*star, trans->transform, Renderer::kScaled, kStarOverTile);
}

void TileController::click(const std::string&) {
  // A battle paused for a panel or ended takes no choices, nor does a board being swept.
  if (isTag || !Battle::Instance || Battle::Instance->isPause || Battle::mapController->isClearing()) return;
  tag();
  Battle::levelController->addChooseTile(this);
}

void TileController::placePicture(const Vec3& localTarget) {
  Tween::LocalMove(imgTrans.get(), localTarget, DataCfg::instance.const_tile.TagAnimTime);
}

void TileController::tag() {
  if (isTag) return;
  isTag = true;
  if (!trans) return;
  AudioManager::PlayOnce("tileChoose");
  // A picture chosen again stops shaking its head.
  shake_.Kill(true);
  placePicture(imgTrans->transform.localPosition() + clickOffset);
  choose->SetActive(true);
  popPicture();
}

void TileController::popPicture() {
  pop_.Kill(true);
  pop_ = Tween::Punch(look_.get(), look_->transform.localScale * kPopSwell, kPopSeconds);
}

void TileController::drop() {
  if (!isTag) return;
  unTag();
  if (!trans) return;
  shake_.Kill(true);
  shake_ = Tween::Shake(look_.get(), kShakeStrength, kShakeSeconds, kShakeSwings)
               .SetDelay(DataCfg::instance.const_tile.TagAnimTime);
}

void TileController::unTag() {
  if (!isTag) return;
  isTag = false;
  if (!trans) return;
  placePicture(imgStartPos);
  choose->SetActive(false);
}

void TileController::remove(int cTileNum, std::shared_ptr<ClearedSet> set) {
  if (!trans || !trans->activeSelf()) return;
  trans->SetActive(false);
  // The star flies to the row of the target it counts for: its own set's, not the newest set's.
  const int countsFor = cTileNum != -1 ? cTileNum : set ? set->tileNumber : BattleData::tileNumber;
  // The tile stays in its cell, hidden, until its star sets off.
  Battle::starFlyController->createOneStar(trans->transform.position(), trans->transform.size() * kStarOverTile,
                                           countsFor, GTimer::tickAction::Bind(this, &TileController::onStarTakeOff),
                                           [this, cTileNum, set = std::move(set)] { onStarLanded(cTileNum, set); });
  popAway();
}

void TileController::popAway() {
  SceneObject* board = Battle::mapController->trans.get();
  if (!board) return;
  SceneObject* look = Battle::mapController->TakeTilePop();
  look->transform.SetPosition(trans->transform.position());
  const Vec2 size = trans->transform.size();
  look->transform.SetSizeWithCurrentAnchors(0, size.x);
  look->transform.SetSizeWithCurrentAnchors(1, size.y);
  SceneObject& img = BattleUtils::RequireChild(*look, "img", kPopTemplate);
  img.transform.SetSizeWithCurrentAnchors(0, size.x + imgOffset.x);
  img.transform.SetSizeWithCurrentAnchors(1, size.y + imgOffset.y);
  img.transform.SetLocalPosition(imgTrans->transform.localPosition());
  BattleUtils::RequireComponent<Image>(img, kPopTemplate).sprite = imgTrans->GetComponent<Image>()->sprite;
  if (const SceneObject* bg = trans->Find("bg"))
    BattleUtils::RequireComponent<Image>(BattleUtils::RequireChild(*look, "bg", kPopTemplate), kPopTemplate).sprite =
        bg->GetComponent<Image>()->sprite;

  Ref<SceneObject> ref = look;
  Tween::Scale(look, Vec3::one() * kClearSwellScale, kClearSwellSeconds).OnComplete([ref] {
    if (!ref) return;
    Tween::Fade(ref->GetComponent<FadeGroup>(), 0, kClearShrinkSeconds);
    Tween::Scale(ref.get(), Vec3::one() * kClearShrinkScale, kClearShrinkSeconds).OnComplete([ref] {
      if (!ref) return;
      if (Battle::mapController) Battle::mapController->PutBackTilePop(*ref);
      else ref->Destroy();  // the level has ended around it
    });
  });
}

void TileController::onStarTakeOff() {
  if (!trans) return;
  physicController->setStatic();
  trans->Destroy();
  // A fall may have carried the hidden tile down since it was removed: empty where it is now.
  container->removeTile();
  if (BattleData::TileFall) Battle::mapController->checkFall(container->num);
}

void TileController::onStarLanded(int cTileNum, const std::shared_ptr<ClearedSet>& set) {
  TargetController& targets = *Battle::targetController;
  if (cTileNum != -1) {
    targets.checkTarget(cTileNum, 1);
  } else if (!set) {
    targets.checkTarget(BattleData::tileNumber, BattleData::TileClearCount);
  } else if (!set->counted) {
    // The first star of a set to land counts the whole set.
    set->counted = true;
    targets.checkTarget(set->tileNumber, BattleData::TileClearCount);
  } else {
    return;
  }
  // A set cleared after this one may still be waiting for its stars.
  if (BattleData::tileNumber == -1 && Battle::levelController)
    BattleData::tileNumber = Battle::levelController->pendingSetNumber();
}

void TileController::fall(TileContainer* newContainer) {
  if (!trans) return;
  container->removeTile();
  container = newContainer;
  // Kept where it is in the world: it drops into the new cell rather than jumping.
  trans->SetParent(newContainer->trans.get(), true);
  trans->name = "Tile" + std::to_string(newContainer->num);
  newContainer->addNewTile(this);
  physicController->startFall();
}

void TileController::destroy() {
  physicController->setStatic();
  if (trans) trans->Destroy();
}

void TileController::addAttachment(int type) {
  SceneObject* attach = BattleUtils::GetSceneObject("TileAttach", trans.get(), "TileAttach");
  tileAttach = &BattleUtils::RequireComponent<TileAttachment>(*attach, kAttachTemplate);
  const float scale = Battle::mapController->CELL_SIZE.x / kAttachTemplateCell;
  attach->transform.localScale = {scale, scale, scale};
  tileAttach->StepType = type;
}
