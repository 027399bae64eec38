#include "battle/effect_controller.h"

#include <any>
#include <string>

#include "audio/audio_manager.h"
#include "battle/battle_utils.h"
#include "core/object_custom_data_extend.h"
#include "platform/animation/skeletal_animation.h"
#include "platform/animation/tween.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/fade_group.h"

namespace {
const char* const kRootTemplate = "Prefabs/Battle/BattleRoot";
}

EffectController::EffectController(SceneObject* node) {
  iceCg = &BattleUtils::RequireComponent<FadeGroup>(BattleUtils::RequireChild(*node, "iceEff", kRootTemplate),
                                                    kRootTemplate);
  warningCg = &BattleUtils::RequireComponent<FadeGroup>(BattleUtils::RequireChild(*node, "warningEff", kRootTemplate),
                                                        kRootTemplate);
  skeletonBlast = &BattleUtils::RequireComponent<SkeletalAnimation>(
      BattleUtils::RequireChild(*node, "blast", kRootTemplate), kRootTemplate);
  clearIceEff();
  clearWarningEff();
}

// Gives false for a group without data and also for data of another type, since any_cast on a
// pointer then returns null.
bool EffectController::isShowing(const FadeGroup* cg) {
  const std::any* flag = ObjectCustomDataExtend::GetCustomData(cg);
  const bool* showing = flag ? std::any_cast<bool>(flag) : nullptr;
  return showing && *showing;
}

// The flag stays set through both halves of the pulse, so a call during the fade out is ignored
// too. With tm at 0.5 a full cycle takes one second.
void EffectController::startPulse(FadeGroup* cg, float tm) {
  if (cg && !isShowing(cg)) show(cg, tm);
}

void EffectController::stopPulse(FadeGroup* cg) {
  if (!cg) return;
  ObjectCustomDataExtend::SetCustomData(cg, false);
  // Killed without completing, because the completion would start the opposite fade. The alpha is
  // set afterwards so that the fade cannot change it again.
  Tween::Kill(cg, false);
  cg->alpha = 0;
}

// A fade whose group is destroyed ends without its completion, so the pulse may hold the group
// itself; a small capture also keeps the endless pulse from allocating at every turn.
void EffectController::show(FadeGroup* cg, float tm) {
  ObjectCustomDataExtend::SetCustomData(cg, true);
  Tween::Fade(cg, 1, tm).OnComplete([cg, tm] { hide(cg, tm); });
}

void EffectController::hide(FadeGroup* cg, float tm) {
  Tween::Fade(cg, 0, tm).OnComplete([cg, tm] { show(cg, tm); });
}

void EffectController::showIceEff(float dt) { startPulse(iceCg.get(), dt); }
void EffectController::showWarningEff(float dt) {
  // The board asks every frame while it is near the line; the call sounds when the pulse starts.
  if (warningCg && !isShowing(warningCg.get())) AudioManager::PlayOnce("warning");
  startPulse(warningCg.get(), dt);
}
void EffectController::clearIceEff() { stopPulse(iceCg.get()); }
void EffectController::clearWarningEff() { stopPulse(warningCg.get()); }

void EffectController::clearAllEffect() {
  clearIceEff();
  clearWarningEff();
}

void EffectController::showBlastEff(int index, Vec3 pos) {
  SkeletalAnimation* blast = skeletonBlast.get();
  if (!blast) return;
  SceneObject& object = blast->sceneObject();
  object.SetActive(true);
  object.transform.SetPosition(pos);
  AudioManager::PlayOnce("blast");
  blast->SetAnimation(0, "blast_" + std::to_string(index), false);
  // One handler is enough: whichever blast completes last hides the object.
  if (blastHandled_) return;
  blastHandled_ = true;
  Ref<SceneObject> ref = &object;
  blast->AddCompleteHandler([ref](const std::string&) {
    if (ref) ref->SetActive(false);
  });
}
