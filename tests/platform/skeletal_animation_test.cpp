/*
 * Plays a small hand-written skeleton through SkeletalAnimation and checks its poses, its meshes
 * and when it reports completion. The fixture writes the file and its pictures, loads them once
 * and gives the result to each player made by MakePlayer. A test then sets an animation on a
 * track, advances the engine with Step and reads the pose, the track time or the handlers' calls.
 * Setting or clearing a track changes the pose at once, while time moves only with frames.
 */
#include "platform/animation/skeletal_animation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/skeletal_animation_service.h"
#include "platform/render/sprite.h"
#include "platform/resources/resources.h"
#include "platform/resources/skeleton_data.h"
#include "platform/resources/template.h"
#include "platform/scene/engine.h"
#include "platform/testing/capture_log_sink.h"
#include "support/engine_globals_guard.h"
#include "support/test_asset_root.h"

namespace {

// A quarter is exact in binary, so summed steps land exactly on the key times 0.5, 0.75 and 1. A
// one-second animation takes four steps.
constexpr float kStep = 0.25f;

// A star that rises, turns and lights up over a glow, with a spark riding on the star.
constexpr const char* kPop = R"({
  "parts": [
    {"name": "root"},
    {"name": "glow", "parent": "root", "sprite": "Anim/pop/glow", "size": [100, 100], "order": 0},
    {"name": "star", "parent": "root", "sprite": "Anim/pop/star", "size": [40, 40], "pivot": [0.5, 0],
     "position": [0, 10], "scale": 0.5, "alpha": 0, "order": 1},
    {"name": "spark", "parent": "star", "sprite": "Anim/pop/spark", "position": [0, 40], "order": -1}
  ],
  "animations": {
    "appear": {
      "duration": 1,
      "parts": {
        "star": {
          "position": [{"time": 0, "value": [0, 10]}, {"time": 1, "value": [0, 50]}],
          "rotation": [{"time": 0, "value": 0}, {"time": 0.5, "value": 90, "curve": "step"}, {"time": 1, "value": 180}],
          "scale": [{"time": 0, "value": 0.5, "curve": "outQuad"}, {"time": 1, "value": 1.5}],
          "alpha": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}],
          "sprite": [{"time": 0, "value": "Anim/pop/star"}, {"time": 0.75, "value": "Anim/pop/star_lit"}]
        }
      }
    },
    "idle": {
      "duration": 1,
      "parts": {"glow": {"alpha": [{"time": 0, "value": 1}, {"time": 0.5, "value": 0.5}, {"time": 1, "value": 1}]}}
    },
    "vanish": {
      "parts": {"root": {"alpha": [{"time": 0, "value": 1}, {"time": 0.5, "value": 0}]}}
    }
  }
})";

class SkeletalTest : public testing::Test {
 protected:
  // The order matters: the log is captured before the load so that its errors can be printed, and
  // the files are written before LoadSkeleton looks for them.
  SkeletalTest() {
    engine.ForceFixedDeltaTime(kStep);
    globals.CaptureLog(log);
    assets.Write("Anim/pop.json", kPop);
    for (const char* name : {"glow", "star", "star_lit", "spark"})
      assets.WriteSvg(std::string("Anim/pop/") + name + ".svg");
    sample = resources.LoadSkeleton("Anim/pop");
  }

  // Every player sits on an object named Blast, a name the expected error text relies on, and
  // shares the one loaded skeleton.
  SkeletalAnimation* MakePlayer() {
    auto* player = engine.CreateObject("Blast")->AddComponent<SkeletalAnimation>();
    player->SetSkeletonData(sample);
    return player;
  }
  // The zero passed to Frame does not stop time: the fixed delta set in the constructor is what
  // each frame advances by.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(0);
  }
  // Picks out the Error lines, so messages of other levels do not disturb an exact comparison.
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const auto& l : log->lines)
      if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
  }
  // Gives an empty name for a null texture as well as for one that is not a Sprite, since the cast
  // yields null in both cases.
  static std::string SpriteName(const TextureSource* texture) {
    auto* sprite = dynamic_cast<const Sprite*>(texture);
    return sprite ? sprite->name() : "";
  }

  TestAssetRoot assets;
  // Reads assets.path() while it is being built, so assets has to be declared first.
  Resources resources{assets.path()};
  Engine engine;
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  EngineGlobalsGuard globals;
  std::shared_ptr<const SkeletonData> sample;
};

TEST_F(SkeletalTest, PoseBetweenKeysIsInterpolated) {
  // The skeleton was loaded in the constructor, where a failure cannot end the test, so it is
  // checked here with the logged reasons.
  ASSERT_TRUE(sample) << testing::PrintToString(errors());
  struct Case {
    int frames;
    Vec2 position;
    float rotation, scale, alpha;
    std::string sprite;
  };
  // Position and alpha are linear, rotation holds at its step key, scale eases out-quad.
  const Case cases[] = {
      {0, {0, 10}, 0, 0.5f, 0, "Anim/pop/star"},
      {1, {0, 20}, 45, 0.5f + 0.4375f, 0.5f, "Anim/pop/star"},
      {2, {0, 30}, 90, 0.5f + 0.75f, 1, "Anim/pop/star"},
      {3, {0, 40}, 90, 0.5f + 0.9375f, 1, "Anim/pop/star_lit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frames << " frames in");
    // A new player for each row makes the frame count run from the start of the animation, not
    // from the previous row.
    SkeletalAnimation* player = MakePlayer();
    ASSERT_TRUE(player->SetAnimation(0, "appear", false));
    // The first row steps zero frames, so it checks that SetAnimation applies the first pose by
    // itself.
    Step(c.frames);
    const SkeletalAnimation::PartPose* star = player->FindPartPose("star");
    ASSERT_TRUE(star);
    EXPECT_NEAR(star->position.x, c.position.x, 1e-4f);
    EXPECT_NEAR(star->position.y, c.position.y, 1e-4f);
    // One frame in is halfway from 0 to 90, hence 45. The key at 0.5 is a step, so 90 still holds
    // at 0.75 and does not move towards 180.
    EXPECT_NEAR(star->rotation, c.rotation, 1e-4f);
    // Out-quad at a quarter of the way is 1 - 0.75 * 0.75 = 0.4375; the keys are 1 apart, so that
    // is added straight to the starting 0.5.
    EXPECT_NEAR(star->scale.x, c.scale, 1e-4f);
    // The last alpha key is at 0.5, and its value holds for the rest of the animation.
    EXPECT_NEAR(star->alpha, c.alpha, 1e-4f);
    // Sprites do not blend: the lit star appears exactly at its key time, 0.75, and not before.
    EXPECT_EQ(SpriteName(star->sprite), c.sprite);
    player->sceneObject().Destroy();
  }
}

TEST_F(SkeletalTest, MeshesFollowThePoseInDrawOrder) {
  SkeletalAnimation* player = MakePlayer();
  player->color = Color(1, 1, 1, 0.8f);
  player->SetAnimation(0, "appear", false);
  // One step puts the star at height 20, turned by 45 degrees, at scale 0.9375 and alpha 0.5; the
  // numbers below build on these.
  Step();
  MeshBuilder meshes;
  player->BuildMeshes(meshes);
  // The root part has no sprite and draws nothing.
  ASSERT_EQ(meshes.size(), 3u);
  // The order values -1, 0 and 1 decide, not the part tree: the spark is drawn first although its
  // parent, the star, is drawn last.
  EXPECT_EQ(SpriteName(meshes[0].mesh.texture), "Anim/pop/spark");
  EXPECT_EQ(SpriteName(meshes[1].mesh.texture), "Anim/pop/glow");
  EXPECT_EQ(SpriteName(meshes[2].mesh.texture), "Anim/pop/star");

  // The spark hangs 40 units above the star, in the star's rotated and scaled frame, at the size
  // of its picture (8 x 8) since the file gives it none.
  Vec2 spark = meshes[0].local.Apply({0, 0});
  // The offset of 40 shrinks to 37.5 and is turned by 45 degrees, so it goes about 26.5 to the
  // left and 26.5 up from the star's origin at height 20.
  float reach = 40 * 0.9375f, half = 0.70710678f;
  EXPECT_NEAR(spark.x, -reach * half, 1e-3f);
  EXPECT_NEAR(spark.y, 20 + reach * half, 1e-3f);
  // Vertices stay in the part's own frame; position, rotation and scale are in the mesh's local
  // transform.
  EXPECT_EQ(meshes[0].mesh.vertices[0].position, Vec2(-4, -4));
  // Alpha multiplies down the parts and by the graphic's colour.
  EXPECT_NEAR(meshes[0].mesh.vertices[0].color.a, 0.8f * 0.5f, 1e-5f);
  // The star's pivot is its bottom edge: its rectangle starts at the part's origin.
  EXPECT_EQ(meshes[2].mesh.vertices[0].position, Vec2(-20, 0));
  // The opposite corner is at the full 40 by 40 of the file, because the star's scale is not baked
  // into its vertices.
  EXPECT_EQ(meshes[2].mesh.vertices[2].position, Vec2(20, 40));
  EXPECT_NEAR(meshes[2].local.Apply({0, 0}).y, 20, 1e-4f);
}

TEST_F(SkeletalTest, NonLoopingAnimationCompletesOnceAndHoldsItsLastPose) {
  SkeletalAnimation* player = MakePlayer();
  std::vector<std::string> calls;
  player->AddCompleteHandler([&](const std::string& name) { calls.push_back("first " + name); });
  ListenerHandle removed = player->AddCompleteHandler([&](const std::string&) { calls.push_back("removed"); });
  player->AddCompleteHandler([&](const std::string& name) { calls.push_back("third " + name); });
  // Taking out the middle handler must leave the other two in the order they were added.
  EXPECT_TRUE(player->RemoveCompleteHandler(removed));
  player->SetAnimation(0, "appear", false);
  // Three steps reach 0.75, short of the end; the fourth reaches 1 and completes.
  Step(3);
  EXPECT_TRUE(calls.empty());
  Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"first appear", "third appear"}));
  Step(6);
  EXPECT_EQ(calls.size(), 2u);
  // A finished animation stays on its track until it is replaced or cleared.
  EXPECT_EQ(player->currentAnimation(), "appear");
  // Time stops at the duration instead of running on through the six extra steps.
  EXPECT_FLOAT_EQ(player->trackTime(), 1);
  const SkeletalAnimation::PartPose* star = player->FindPartPose("star");
  EXPECT_EQ(star->position, Vec2(0, 50));
  EXPECT_FLOAT_EQ(star->rotation, 180);
  EXPECT_FLOAT_EQ(star->scale.y, 1.5f);
  EXPECT_EQ(SpriteName(star->sprite), "Anim/pop/star_lit");
}

TEST_F(SkeletalTest, LoopingAnimationCompletesAtEachLoopEndAndKeepsPlaying) {
  SkeletalAnimation* player = MakePlayer();
  std::vector<std::string> completed;
  player->AddCompleteHandler([&](const std::string& name) { completed.push_back(name); });
  player->SetAnimation(0, "idle", true);
  // Ten steps are 2.5 seconds: the ends at 1 and 2 each complete once, and the track time wraps to
  // 0.5, where glow is at its lowest.
  Step(10);
  EXPECT_EQ(completed, (std::vector<std::string>{"idle", "idle"}));
  EXPECT_EQ(player->currentAnimation(), "idle");
  EXPECT_FLOAT_EQ(player->trackTime(), 0.5f);
  EXPECT_NEAR(player->FindPartPose("glow")->alpha, 0.5f, 1e-5f);
  // At 0.75 in the loop glow is halfway back from 0.5 to 1.
  Step();
  EXPECT_NEAR(player->FindPartPose("glow")->alpha, 0.75f, 1e-5f);
}

TEST_F(SkeletalTest, SettingATrackReplacesWhatItPlays) {
  SkeletalAnimation* player = MakePlayer();
  std::vector<std::string> completed;
  player->AddCompleteHandler([&](const std::string& name) { completed.push_back(name); });
  player->SetAnimation(0, "idle", true);
  // A quarter second into idle, glow is halfway from 1 to 0.5.
  Step();
  EXPECT_NEAR(player->FindPartPose("glow")->alpha, 0.75f, 1e-5f);
  player->SetAnimation(0, "appear", false);
  EXPECT_EQ(player->currentAnimation(), "appear");
  EXPECT_FLOAT_EQ(player->trackTime(), 0);
  // What idle keyed goes back to the setup pose at once.
  EXPECT_FLOAT_EQ(player->FindPartPose("glow")->alpha, 1);
  // Idle would have reached its end by now: only appear completes.
  Step(4);
  EXPECT_EQ(completed, std::vector<std::string>{"appear"});

  // Another track plays over the first for the channels it keys and leaves the first alone.
  player->SetAnimation(1, "idle", true);
  Step();
  EXPECT_EQ(player->currentAnimation(0), "appear");
  EXPECT_EQ(player->currentAnimation(1), "idle");
  EXPECT_NEAR(player->FindPartPose("glow")->alpha, 0.75f, 1e-5f);
  // Idle has no keys for the star, so the last pose of appear on track 0 still shows through.
  EXPECT_EQ(player->FindPartPose("star")->position, Vec2(0, 50));

  // Clearing takes effect without a frame: the star drops from (0, 50) to its setup position.
  player->ClearTrack(0);
  EXPECT_EQ(player->currentAnimation(0), "");
  EXPECT_EQ(player->FindPartPose("star")->position, Vec2(0, 10));
}

TEST_F(SkeletalTest, UnknownAnimationLogsOneLineAndEmptiesTheTrack) {
  SkeletalAnimation* player = MakePlayer();
  player->SetAnimation(0, "idle", true);
  Step();
  // The failed call still ends idle, so a caller cannot count on the old animation playing on.
  EXPECT_FALSE(player->SetAnimation(0, "explode", true));
  EXPECT_EQ(errors(),
            std::vector<std::string>{"SkeletalAnimation on Blast: Anim/pop.json has no animation \"explode\""});
  EXPECT_EQ(player->currentAnimation(), "");
  // Had idle gone on, glow would now be at 0.75; an alpha of 1 is the setup pose.
  Step(2);
  EXPECT_FLOAT_EQ(player->FindPartPose("glow")->alpha, 1);
}

TEST_F(SkeletalTest, AnimationSetByAHandlerStartsOnTheNextFrame) {
  // The handler starts an animation on the player itself, or on one that the stage advances
  // before or after the player: in every case it starts from its first pose.
  enum class Target { Itself, AdvancedBefore, AdvancedAfter };
  for (Target target : {Target::Itself, Target::AdvancedBefore, Target::AdvancedAfter}) {
    SCOPED_TRACE(static_cast<int>(target));
    // The creation order of these three gives the order in which they are advanced, so it must not
    // be changed.
    SkeletalAnimation* before = MakePlayer();
    SkeletalAnimation* leader = MakePlayer();
    SkeletalAnimation* after = MakePlayer();
    SkeletalAnimation* follower = target == Target::Itself ? leader : target == Target::AdvancedBefore ? before : after;
    leader->AddCompleteHandler([follower](const std::string& name) {
      // The name is checked because the follower may be the leader itself, which would otherwise
      // start appear again each time appear completes.
      if (name == "vanish") follower->SetAnimation(0, "appear", false);
    });
    leader->SetAnimation(0, "vanish", false);
    // The file gives vanish no duration, so it lasts until its last key at 0.5, which is two
    // steps.
    Step(2);
    EXPECT_EQ(follower->currentAnimation(), "appear");
    // Even a follower advanced later in the same frame has to stay at zero, or it would skip its
    // first pose.
    EXPECT_FLOAT_EQ(follower->trackTime(), 0);
    Step();
    EXPECT_FLOAT_EQ(follower->trackTime(), kStep);
    engine.ClearScene();
  }
}

TEST_F(SkeletalTest, HiddenOrDestroyedPlayerCompletesNothingMore) {
  for (bool destroy : {true, false}) {
    SCOPED_TRACE(destroy ? "destroyed" : "hidden");
    SkeletalAnimation* player = MakePlayer();
    SceneObject* object = &player->sceneObject();
    int calls = 0;
    // Runs twice in one completion, so Destroy and SetActive(false) are repeated on the same
    // object, which has to remain usable until all handlers have been called.
    auto act = [&calls, destroy, object](const std::string&) {
      ++calls;
      if (destroy) object->Destroy();
      else object->SetActive(false);
    };
    // The second handler still hears the completion that hid or destroyed the player.
    player->AddCompleteHandler(act);
    player->AddCompleteHandler(act);
    player->SetAnimation(0, "idle", true);
    // Twelve steps would pass three loop ends. Two calls in total mean that both handlers heard
    // the first end and nobody heard a later one.
    Step(12);
    EXPECT_EQ(calls, 2);
    // A hidden player leaves the service just as a destroyed one does.
    EXPECT_EQ(engine.service<SkeletalAnimationService>().playerCount(), 0u);
    engine.ClearScene();
  }
}

TEST_F(SkeletalTest, TemplateNamesTheFileTheAnimationAndTheLoop) {
  assets.Write("Prefabs/UI/Pop.json", R"({"components": [
    {"type": "SkeletalAnimation", "skeleton": "Anim/pop", "animation": "idle", "loop": true}]})");
  std::shared_ptr<const Template> pop = resources.LoadTemplate("Prefabs/UI/Pop");
  ASSERT_TRUE(pop) << resources.lastError();
  auto* player = pop->Instantiate(engine)->GetComponent<SkeletalAnimation>();
  // Read once per path: the template's player shares what was read before.
  EXPECT_EQ(player->skeletonData(), sample);
  EXPECT_EQ(player->currentAnimation(), "idle");
  // Five steps are 1.25 seconds. With the loop the time wraps to 0.25; without it, it would have
  // stopped at 1.
  Step(5);
  EXPECT_EQ(player->currentAnimation(), "idle");
  EXPECT_FLOAT_EQ(player->trackTime(), kStep);
  EXPECT_TRUE(errors().empty());
}

TEST_F(SkeletalTest, TemplateNamingABrokenFileIsRefused) {
  assets.Write("Anim/fx.json", R"({"parts": []})");
  assets.Write("Prefabs/UI/Fx.json", R"({"components": [{"type": "SkeletalAnimation", "skeleton": "Anim/fx"}]})");
  // The skeleton is read while the template loads, so a broken one is reported here and not first
  // when an object is made from it.
  EXPECT_EQ(resources.LoadTemplate("Prefabs/UI/Fx"), nullptr);
  // The broken file's own line, behind the template's file and place.
  EXPECT_EQ(errors(), std::vector<std::string>{"Prefabs/UI/Fx.json: components[0].skeleton: Anim/fx.json: parts: "
                                               "expected at least one part, got none"});
}

}  // namespace
