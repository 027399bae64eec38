/*
 * Checks that a scene load either replaces the running scene or leaves it untouched. The fixture
 * writes one good scene and two files that must fail, and each test starts with live objects in
 * the engine, loads, then looks at which objects remain. Load switches before it returns, while
 * LoadAsync hands back an operation that switches during a later Frame, once activation is
 * allowed.
 */
#include "platform/resources/scene_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/resources/resources.h"
#include "platform/resources/scene_load_operation.h"
#include "platform/scene/engine.h"
#include "platform/template_probe.h"
#include "platform/testing/capture_log_sink.h"
#include "support/engine_globals_guard.h"
#include "support/test_asset_root.h"

namespace {
class SceneLoaderTest : public testing::Test {
 protected:
  SceneLoaderTest() {
    globals.CaptureLog(log);
    // The probe sits under one root and targets an object under another, so its path has to be
    // resolved across the whole scene, not within one tree.
    assets.Write("Scenes/Main.json", R"({"roots": [
      {"name": "Canvas", "children": [{"name": "Board"}]},
      {"name": "Director", "components": [{"type": "TemplateProbe", "target": "Canvas/Board"}]}]})");
    assets.Write("Scenes/Broken.json", R"({"roots": [{"name": "Canvas", "components": [{"type": "Nope"}]}]})");
    assets.Write("Prefabs/Single.json", R"({"name": "Single"})");
  }

  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  EngineGlobalsGuard globals;
  TestAssetRoot assets;
  Resources resources{assets.path()};
  Engine engine;
};

TEST_F(SceneLoaderTest, LoadReplacesTheSceneButKeepsObjectsKeptAcrossScenes) {
  // Held as a Ref because the test asks after the load whether the object is still there.
  Ref<SceneObject> old = engine.CreateObject("Old");
  SceneObject* keeper = engine.CreateObject("Keeper");
  engine.KeepAcrossScenes(keeper);

  ASSERT_TRUE(SceneLoader::Load(engine, resources, "Scenes/Main"));

  EXPECT_FALSE(old);
  std::vector<SceneObject*> roots = engine.rootObjects();
  // Two roots from the file, in file order, then the kept object, although it was created before
  // them.
  ASSERT_EQ(roots.size(), 3u);
  EXPECT_EQ(roots[0]->name, "Canvas");
  EXPECT_EQ(roots[1]->name, "Director");
  EXPECT_EQ(roots[2], keeper);
  auto* probe = roots[1]->GetComponent<TemplateProbe>();
  EXPECT_EQ(probe->target.get(), roots[0]->Find("Board"));
  // References are filled in before Awake, so a component can use them there.
  EXPECT_TRUE(probe->targetSetAtAwake);
}

TEST_F(SceneLoaderTest, AFileThatFailsLeavesTheRunningSceneAsItWas) {
  struct Case {
    const char* path;
    const char* error;
  };
  const Case cases[] = {
      {"Scenes/Broken", R"(Scenes/Broken.json: roots[0].components[0].type: unknown component type "Nope")"},
      {"Scenes/Missing", "Scenes/Missing: no such template"},
      {"Prefabs/Single", R"(Prefabs/Single.json: expected a scene file, { "roots": [...] })"},
  };
  // Created once for all rows: the same object has to survive every failed load.
  SceneObject* current = engine.CreateObject("Current");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    log->lines.clear();

    EXPECT_FALSE(SceneLoader::Load(engine, resources, c.path));

    EXPECT_THAT(engine.rootObjects(), testing::ElementsAre(current));
    EXPECT_FALSE(current->isDestroyed());
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_EQ(log->lines[0].text, c.error);
  }
}
}  // namespace

namespace {

TEST_F(SceneLoaderTest, AnAsyncLoadSwitchesAtTheEndOfTheFrameOnceAllowed) {
  Ref<SceneObject> old = engine.CreateObject("Old");
  std::shared_ptr<SceneLoadOperation> load = SceneLoader::LoadAsync(engine, resources, "Scenes/Main");
  // With this off the operation stays pending, so the frame below neither switches nor finishes
  // it.
  load->allowSceneActivation = false;
  engine.Frame(0.02f);
  EXPECT_TRUE(old);
  EXPECT_FALSE(load->isDone());

  load->allowSceneActivation = true;
  // Allowing activation switches nothing by itself; the next Frame does.
  EXPECT_TRUE(old);
  engine.Frame(0.02f);
  EXPECT_FALSE(old);
  EXPECT_TRUE(load->isDone());
  EXPECT_TRUE(load->succeeded());
  EXPECT_NE(engine.FindInScene("Director"), nullptr);
}

TEST_F(SceneLoaderTest, AnAsyncLoadOfABrokenFileIsDoneAtOnceAndSwitchesNothing) {
  Ref<SceneObject> old = engine.CreateObject("Old");
  std::shared_ptr<SceneLoadOperation> load = SceneLoader::LoadAsync(engine, resources, "Scenes/Broken");
  // Done does not mean loaded: a failure is also done, so callers need succeeded() as well.
  EXPECT_TRUE(load->isDone());
  EXPECT_FALSE(load->succeeded());
  // Shows that the failed operation left no switch waiting for the end of a frame.
  engine.Frame(0.02f);
  EXPECT_TRUE(old);
}

}  // namespace
