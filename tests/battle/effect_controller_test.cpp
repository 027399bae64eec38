#include "battle/effect_controller.h"

#include <gtest/gtest.h>

#include "battle/battle.h"
#include "battle/map_controller.h"
#include "battle_scene.h"
#include "platform/animation/skeletal_animation.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/fade_group.h"

namespace {

class EffectControllerTest : public BattleScene {
 protected:
  void SetUp() override {
    BattleScene::SetUp();
    StartBattle(2, 3);
  }
  static EffectController& Effects() { return *Battle::effectController; }
};

TEST_F(EffectControllerTest, OverlaysStartInvisible) {
  EXPECT_EQ(Effects().iceCg->alpha, 0);
  EXPECT_EQ(Effects().warningCg->alpha, 0);
  EXPECT_FALSE(Effects().skeletonBlast->sceneObject().activeSelf());
}

// A pulse that runs keeps its phase and pace when it is asked for again: the overlay is at the
// top after one half-period and on its way down after one and a half, however often it was asked.
TEST_F(EffectControllerTest, APulseAskedForAgainKeepsItsPhase) {
  Battle::Instance->pause(true);  // the board's own checks stand still; the fades go on
  for (auto [show, group] : {std::pair{&EffectController::showWarningEff, &EffectController::warningCg},
                             std::pair{&EffectController::showIceEff, &EffectController::iceCg}}) {
    FadeGroup& cg = *(Effects().*group);
    (Effects().*show)(0.6f);
    Seconds(0.3f);
    const float halfway = cg.alpha;
    EXPECT_GT(halfway, 0.5f);
    EXPECT_LT(halfway, 1);
    (Effects().*show)(0.6f);
    (Effects().*show)(2);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(cg.alpha, 1);
    Seconds(0.3f);
    EXPECT_NEAR(cg.alpha, 1 - halfway, 0.02f);
    Seconds(0.3f);
    EXPECT_NEAR(cg.alpha, 0, 0.02f);
    Seconds(0.3f);
    EXPECT_NEAR(cg.alpha, halfway, 0.02f);
    Effects().clearAllEffect();
  }
}

// Cleared halfway, an overlay is gone at once and stays gone; shown again it rises from nothing.
TEST_F(EffectControllerTest, AClearedOverlayVanishesAndStartsAgainFromNothing) {
  Battle::Instance->pause(true);
  FadeGroup& cg = *Effects().warningCg;
  Effects().showWarningEff(0.6f);
  Seconds(0.3f);
  Effects().clearWarningEff();
  EXPECT_EQ(cg.alpha, 0);
  Seconds(2);
  EXPECT_EQ(cg.alpha, 0);
  Effects().showWarningEff(0.6f);
  Step();
  EXPECT_GT(cg.alpha, 0);
  EXPECT_LT(cg.alpha, 0.1f);
  Seconds(0.6f - kFrame);
  EXPECT_FLOAT_EQ(cg.alpha, 1);
}

// The board's height check pulses the warning while its top row is above the warning line, and
// ends it once the row is back below.
TEST_F(EffectControllerTest, TheBoardWarnsWhileItsTopRowIsAboveTheWarningLine) {
  const float top = Board().GetFirstCellPosition().y;
  Board().WarningHight = top - 100;
  Board().FailHight = top + 1000;
  Seconds(0.4f);
  const float rising = Effects().warningCg->alpha;
  EXPECT_GT(rising, 0);
  Board().WarningHight = top + 500;
  Seconds(0.15f);
  EXPECT_EQ(Effects().warningCg->alpha, 0);
}

// Frost pulses the ice overlay until the board's speed recovers.
TEST_F(EffectControllerTest, FrostShowsTheIceUntilTheSpeedRecovers) {
  Seconds(1.6f);  // past the rapid opening
  Board().slow(2);
  Seconds(0.5f);
  EXPECT_GT(Effects().iceCg->alpha, 0);
  Seconds(1.6f);
  EXPECT_EQ(Effects().iceCg->alpha, 0);
  Seconds(1.5f);
  EXPECT_EQ(Effects().iceCg->alpha, 0);
}

// One blast object: a second blast moves it and restarts it, and it hides when that one ends.
TEST_F(EffectControllerTest, ASecondBlastTakesOverTheFirst) {
  SkeletalAnimation& blast = *Effects().skeletonBlast;
  Effects().showBlastEff(2, {100, 300, 0});
  Step(3);
  Effects().showBlastEff(3, {400, 500, 0});
  EXPECT_EQ(blast.currentAnimation(), "blast_3");
  EXPECT_EQ(blast.sceneObject().transform.position(), (Vec3{400, 500, 0}));
  ASSERT_TRUE(StepUntil([&] { return !blast.sceneObject().activeSelf(); }, 300));
  EXPECT_EQ(blast.currentAnimation(), "blast_3");
  Effects().showBlastEff(2, {100, 300, 0});
  EXPECT_TRUE(blast.sceneObject().activeSelf());
  EXPECT_EQ(blast.currentAnimation(), "blast_2");
}

}  // namespace
