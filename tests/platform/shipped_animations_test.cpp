#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/animation/skeletal_animation.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/sprite.h"
#include "platform/resources/resources.h"
#include "platform/resources/skeleton_data.h"
#include "platform/scene/engine.h"
#include "platform/testing/capture_log_sink.h"
#include "support/engine_globals_guard.h"

namespace {

constexpr float kStep = 1.f / 60;

// The animations the battle plays from the shipped files: the blast of a special tile (hidden
// when it completes, so it must end with nothing drawn), the figure standing on a tile and the
// first level's tapping hand.
struct Shipped {
  const char* file;
  const char* animation;
  bool loop;
  bool endsInvisible;
};
constexpr Shipped kShipped[] = {
    {"Anim/blast", "blast_2", false, true},  {"Anim/blast", "blast_3", false, true},
    {"Anim/jump_ball", "idle", true, false}, {"Anim/jump_ball", "jump", false, false},
    {"Anim/guide_hand", "tap", true, false},
};

class ShippedAnimationsTest : public testing::Test {
 protected:
  ShippedAnimationsTest() {
    engine.ForceFixedDeltaTime(kStep);
    globals.CaptureLog(log);
  }

  Resources resources{TILERISE_SOURCE_ASSETS};
  Engine engine;
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  EngineGlobalsGuard globals;
};

TEST_F(ShippedAnimationsTest, EachPlaysToItsEndAndCompletesOnce) {
  for (const Shipped& s : kShipped) {
    SCOPED_TRACE(testing::Message() << s.file << " " << s.animation);
    std::shared_ptr<const SkeletonData> data = resources.LoadSkeleton(s.file);
    ASSERT_TRUE(data);
    const SkeletonData::Animation* animation = data->FindAnimation(s.animation);
    ASSERT_TRUE(animation);
    auto* player = engine.CreateObject("Player")->AddComponent<SkeletalAnimation>();
    player->SetSkeletonData(data);
    std::vector<std::string> completed;
    player->AddCompleteHandler([&](const std::string& name) { completed.push_back(name); });
    ASSERT_TRUE(player->SetAnimation(0, s.animation, s.loop));

    int frames = int(std::ceil(animation->duration / kStep - 1e-3f));
    bool drewMidway = false;
    for (int i = 0; i < frames - 1; ++i) {
      engine.Frame(0);
      MeshBuilder meshes;
      player->BuildMeshes(meshes);
      drewMidway = drewMidway || meshes.size() > 0;
    }
    EXPECT_TRUE(drewMidway);
    EXPECT_TRUE(completed.empty());
    engine.Frame(0);
    EXPECT_EQ(completed, std::vector<std::string>{s.animation});

    // Past the end a non-looping one holds still and completes nothing more.
    if (!s.loop) {
      for (int i = 0; i < 10; ++i) engine.Frame(0);
      EXPECT_EQ(completed.size(), 1u);
    }
    MeshBuilder last;
    player->BuildMeshes(last);
    EXPECT_EQ(last.size() == 0, s.endsInvisible);
    player->sceneObject().Destroy();
  }
  EXPECT_TRUE(log->lines.empty()) << log->lines.front().text;
}

// A picture that no animation ever shows is art that cannot be seen: every picture a file names,
// for a part or in a sprite key, is drawn at some frame of some animation of that file.
TEST_F(ShippedAnimationsTest, EveryPictureOfAFileIsShownSomewhere) {
  for (const char* file : {"Anim/blast", "Anim/jump_ball", "Anim/guide_hand"}) {
    SCOPED_TRACE(file);
    std::shared_ptr<const SkeletonData> data = resources.LoadSkeleton(file);
    ASSERT_TRUE(data);
    std::set<const Sprite*> unseen;
    for (const SkeletonData::Part& part : data->parts()) unseen.insert(part.sprite);
    for (const SkeletonData::Animation& animation : data->animations())
      for (const SkeletonData::Timeline& timeline : animation.timelines)
        for (const auto& key : timeline.sprite) unseen.insert(key.value);
    unseen.erase(nullptr);
    for (const SkeletonData::Animation& animation : data->animations()) {
      auto* player = engine.CreateObject("Player")->AddComponent<SkeletalAnimation>();
      player->SetSkeletonData(data);
      player->SetAnimation(0, animation.name, false);
      for (float t = 0; t <= animation.duration; t += kStep) {
        engine.Frame(0);
        for (const SkeletonData::Part& part : data->parts()) {
          const SkeletalAnimation::PartPose* pose = player->FindPartPose(part.name);
          if (pose->worldAlpha > 0.05f) unseen.erase(pose->sprite);
        }
      }
      player->sceneObject().Destroy();
    }
    std::vector<std::string> names;
    for (const Sprite* sprite : unseen) names.push_back(sprite->name());
    EXPECT_TRUE(names.empty()) << testing::PrintToString(names);
  }
}

}  // namespace
