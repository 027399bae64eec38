// A run of the game's program with scripted input, recorded, and replayed by the game's binary
// from the recording alone: it ends with the same player record, the same analytics events
// (their time stamps included) and the same picture, byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/game_services.h"
#include "battle/battle.h"
#include "battle/map_controller.h"
#include "battle/tile_container.h"
#include "battle/tile_controller.h"
#include "battle/tile_physics_controller.h"
#include "core/e_event.h"
#include "core/e_event_name.h"
#include "data/user_data.h"
#include "platform/app/application.h"
#include "platform/resources/scene_loader.h"
#include "platform/scene/component.h"
#include "platform/scene/engine.h"
#include "platform/scene/time.h"
#include "platform/system/data_directory.h"
#include "platform/system/file_preference_store.h"
#include "platform/ui/app_events.h"
#include "platform/ui/input_service.h"
#include "support/engine_globals_guard.h"
#include "support/game_harness.h"
#include "support/game_process.h"
#include "support/scratch_directory.h"

namespace {

constexpr int kFrames = 420;

// Steps at fixed frames, run from inside the frames as the automatic player runs: what they tap
// goes through the engine's input queue, the one the window feeds.
class InputScript : public Component {
 public:
  std::map<int, std::function<void(Engine&)>> steps;

 protected:
  void Update() override {
    auto step = steps.find(Time::frameCount);
    if (step != steps.end()) step->second(sceneObject().engine());
  }
};

SceneObject* Find(Engine& engine, const std::string& path) {
  const std::size_t slash = path.find('/');
  SceneObject* root = engine.FindInScene(path.substr(0, slash));
  return root && slash != std::string::npos ? root->Find(path.substr(slash + 1)) : root;
}

std::function<void(Engine&)> Tap(const std::string& path) {
  return [path](Engine& engine) { engine.service<InputService>().TapObject(Find(engine, path)); };
}

// Three standing tiles of one picture in the board's window, as a player picks them.
std::vector<Ref<SceneObject>> ASetOfTiles() {
  std::map<int, std::vector<Ref<SceneObject>>> byPicture;
  const SceneObject* window = Battle::rootTrans->Find("maproot/mapbg");
  for (const auto& cell : Battle::mapController->tileContainers) {
    TileController* tile = cell->tile;
    if (!tile || !tile->trans || !tile->trans->activeInHierarchy() || tile->physicController->isFalling()) continue;
    const Vec3 at = tile->imgTrans->transform.position();
    if (window->transform.ContainsWorldPoint({at.x, at.y})) byPicture[tile->tileNumber].push_back(tile->imgTrans);
  }
  for (auto& [picture, tiles] : byPicture)
    if (tiles.size() >= 3) return {tiles.begin(), tiles.begin() + 3};
  return {};
}

// Starts the level, taps a set of tiles, pauses with the back key, switches the sound off on
// the pause panel and plays on.
void Script(InputScript& script) {
  auto chosen = std::make_shared<std::vector<Ref<SceneObject>>>();
  script.steps = {
      {30, Tap("Canvas/LoginPanel/Card/Start")},
      {160, [chosen](Engine&) { *chosen = ASetOfTiles(); }},
      {240, [](Engine& engine) { engine.service<AppEvents>().Post(AppEvents::Kind::BackKey); }},
      {280, Tap("Canvas/StopPanel/Card/Sound")},
      {320, Tap("Canvas/StopPanel/Card/Continue")},
  };
  for (int i = 0; i < 3; ++i)
    script.steps[170 + 10 * i] = [chosen, i](Engine& engine) {
      if (std::size_t(i) < chosen->size()) engine.service<InputService>().TapObject((*chosen)[i].get());
    };
}

// A player who has reached the third level, past the first level's guide.
void StoreARecord(const std::string& dataDirectory) {
  UserData data;
  data.gold = 250;
  data.levelNow = 3;
  data.levelDifficulty = 2;
  data.daysSign = 4;
  data.musicOn = true;
  data.audioOn = true;
  FilePreferenceStore store(dataDirectory + "/prefs.json");
  store.SetString(UserData::KEY, data.ToJson());
  ASSERT_TRUE(store.Save());
}

// What main() does, with the script added to the first scene.
void RecordARun(const AppOptions& options) {
  EngineGlobalsGuard globals;
  GameHarness::ResetGame();
  ASSERT_TRUE(GameServices::ApplyOptions(options));
  {
    Application app(options);
    ASSERT_TRUE(app.Open());
    GameServices services(app);
    ASSERT_TRUE(app.Record(options.recordFile));
    ASSERT_TRUE(SceneLoader::Load(app.engine(), "Scenes/Main"));
    SceneObject* player = app.engine().CreateObject("InputScript");
    app.engine().KeepAcrossScenes(player);
    Script(*player->AddComponent<InputScript>());
    EXPECT_EQ(app.Run(), 0);
    if (Battle::Instance) Battle::eevent->Execute(EEventName::BT_EXIT, true);
    app.engine().ClearScene();
  }
  DataDirectory::SetOverride("");
  GameHarness::ResetGame();
}

TEST(Replay, ARecordedRunReplaysToTheSameRecordEventsAndPicture) {
  ScratchDirectory scratch;
  AppOptions options;
  options.headless = true;
  options.frames = kFrames;
  options.fixedDeltaTime = 1.f / 60;
  options.seed = 20261224;
  options.assetsDirectory = TILERISE_SOURCE_ASSETS;
  options.dataDirectory = scratch.path() + "/recorded";
  options.screenshotFile = scratch.path() + "/recorded.png";
  options.recordFile = scratch.path() + "/run.replay";
  ASSERT_NO_FATAL_FAILURE(StoreARecord(options.dataDirectory));
  ASSERT_NO_FATAL_FAILURE(RecordARun(options));

  GameProcess replay = GameProcess::Run(std::string("--headless --assets ") + TILERISE_SOURCE_ASSETS + " --replay " +
                                            options.recordFile + " --data-dir " + scratch.path() +
                                            "/replayed --screenshot " + scratch.path() + "/replayed.png",
                                        scratch.path() + "/errors.txt");
  ASSERT_EQ(replay.exitCode, 0) << replay.errors;

  // The script reached the game: the stored level started, the pause panel's switch was saved.
  const std::string recording = scratch.Read("run.replay");
  EXPECT_NE(recording.find("\nprefs {\"USER_DATA\":"), std::string::npos) << recording;
  EXPECT_NE(recording.find("\n31 down "), std::string::npos) << recording;
  EXPECT_NE(recording.find("\n241 back\n"), std::string::npos) << recording;
  EXPECT_NE(recording.find("\nend 420\n"), std::string::npos) << recording;
  const std::string events = scratch.Read("recorded/events.jsonl");
  EXPECT_NE(events.find("{\"LevelStart\":\"3\"}"), std::string::npos) << events;
  const std::string record = scratch.Read("recorded/prefs.json");
  EXPECT_NE(record.find("\\\"audioOn\\\":false"), std::string::npos) << record;

  EXPECT_EQ(scratch.Read("replayed/prefs.json"), record);
  EXPECT_EQ(scratch.Read("replayed/events.jsonl"), events);
  const std::string picture = scratch.Read("recorded.png");
  EXPECT_GT(picture.size(), 10000u);
  EXPECT_TRUE(scratch.Read("replayed.png") == picture) << "the replay's last frame differs";
}

}  // namespace
