/*
 * Carries a cleared tile's star through grow, fly and land. createOneStar takes a star from the
 * idle list and starts its growth. A timer then calls takeOff, and the end of the flight calls
 * land, which puts the star back in the pool. A star sits in activeStarsList from creation to
 * landing, so ClearActiveStars can stop it in either phase.
 */
#include "battle/star_fly_controller.h"

#include <algorithm>
#include <any>

#include "audio/audio_manager.h"
#include "battle/battle.h"
#include "battle/battle_utils.h"
#include "battle/map_controller.h"
#include "battle/target_controller.h"
#include "core/ggui.h"
#include "core/object_custom_data_extend.h"
#include "platform/animation/tween.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"

namespace {
constexpr int kPoolStart = 3;
constexpr float kStartScale = 0.3f;
// Also the take-off delay, and equal to the 0.07 s swell plus 0.13 s shrink of the tile's
// look-alike; change them together.
constexpr float kGrowSeconds = 0.2f;
constexpr float kFlySeconds = 0.5f;
}  // namespace

StarFlyController::StarFlyController() : board_(Battle::mapController->trans) {
  starsList.reserve(kPoolStart);
  for (int i = 0; i < kPoolStart; ++i) {
    SceneObject* star = makeStar();
    star->SetActive(false);
    starsList.emplace_back(star);
  }
}

SceneObject* StarFlyController::makeStar() { return BattleUtils::GetSceneObject("Star", board_.get(), "Star"); }

SceneObject* StarFlyController::getOneStar() {
  while (!starsList.empty()) {
    // A reference whose object has been destroyed tests false and is dropped here.
    Ref<SceneObject> star = starsList.front();
    starsList.erase(starsList.begin());
    if (star) return star.get();
  }
  return makeStar();
}

void StarFlyController::createOneStar(Vec3 pos, Vec2 size, int tileNumber, GTimer::tickAction startFlyCall,
                                      GTimer::tickAction endCall) {
  SceneObject* star = getOneStar();
  star->SetActive(true);
  activeStarsList.emplace_back(star);
  star->transform.SetPosition(pos);
  star->transform.SetSizeWithCurrentAnchors(0, size.x);
  star->transform.SetSizeWithCurrentAnchors(1, size.y);
  // A reused star comes back at full scale, so the small start must be set each time.
  star->transform.localScale = Vec3::one() * kStartScale;
  Tween::Scale(star, Vec3::one(), kGrowSeconds);

  Ref<SceneObject> ref = star;
  GTimer::tickAction takeOffCall = [this, ref, tileNumber, startFlyCall, endCall] {
    takeOff(ref, tileNumber, startFlyCall, endCall);
  };
  // Kept on the star so that ClearActiveStars can find this very delay and remove it.
  ObjectCustomDataExtend::SetCustomData(star, takeOffCall);
  Battle::gTimer->addDelay(takeOffCall, kGrowSeconds);
}

void StarFlyController::takeOff(const Ref<SceneObject>& star, int tileNumber, const GTimer::tickAction& startFlyCall,
                                const GTimer::tickAction& endCall) {
  if (!star) return;
  // The delay has fired; from here only the flight tween is left to stop.
  ObjectCustomDataExtend::SetCustomData(star.get(), std::any{});
  // From now on the star keeps to its own path on the screen, whatever the board does.
  star->SetParent(GGUI::canvas.get(), true);
  // Read once: a row that moves or goes during the flight is not followed.
  const Vec3 destination = Battle::targetController->tryGetTarPos(tileNumber);
  Tween::Move(star.get(), destination, kFlySeconds).OnComplete([this, star, endCall] { land(star, endCall); });
  startFlyCall();
}

void StarFlyController::land(const Ref<SceneObject>& star, const GTimer::tickAction& endCall) {
  std::erase(activeStarsList, star);
  backOneStar(star.get());
  AudioManager::PlayOnce("starLand");
  // Runs last, when the star has already left the active list, because the call may end the level.
  endCall();
}

void StarFlyController::backOneStar(SceneObject* star) {
  if (!star) return;
  star->SetActive(false);
  if (!board_) {
    // A star in the air when the battle root went is not under it: it goes too.
    star->Destroy();
    return;
  }
  star->SetParent(board_.get(), false);
  // A star listed twice could be handed to two tiles at once.
  if (std::find(starsList.begin(), starsList.end(), Ref<SceneObject>(star)) == starsList.end())
    starsList.emplace_back(star);
}

void StarFlyController::ClearActiveStars() {
  for (const Ref<SceneObject>& star : activeStarsList) {
    if (!star) continue;
    if (const std::any* pending = ObjectCustomDataExtend::GetCustomData(star.get())) {
      if (const auto* takeOffCall = std::any_cast<GTimer::tickAction>(pending))
        if (Battle::gTimer) Battle::gTimer->removeDelay(*takeOffCall);
    }
    Tween::Kill(star.get(), false);
    backOneStar(star.get());
  }
  // Emptied only after the loop; backOneStar changes just the idle list, so the iteration stays
  // valid.
  activeStarsList.clear();
}

const Sprite* StarFlyController::starPicture() const {
  // Looks at idle stars only, so the result is null while all are in the air.
  for (const Ref<SceneObject>& star : starsList)
    if (const Image* look = star ? star->GetComponent<Image>() : nullptr; look && look->sprite)
      return look->sprite.get();
  return nullptr;
}
