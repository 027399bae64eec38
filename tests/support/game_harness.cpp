/*
 * Builds a playable game around an engine, drives it frame by frame and takes it down again. The
 * engine comes from a hidden headless application or is owned directly, and the rest of the code
 * reaches it through `engine` either way. Construction clears the game's globals before pointing
 * the engine's at the harness's own store, clock and log. Start then loads a scene, and the input
 * helpers post or tap and run frames so that the game can react before a test looks.
 */
#include "support/game_harness.h"

#include <stdexcept>

#include "audio/audio_manager.h"
#include "battle/battle.h"
#include "core/e_event.h"
#include "core/e_event_name.h"
#include "core/event_tracker.h"
#include "core/g_timer.h"
#include "core/ggui.h"
#include "data/data_cfg.h"
#include "data/user_data_manager.h"
#include "lang/lang.h"
#include "platform/app/application.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/physics_world.h"
#include "platform/resources/resources.h"
#include "platform/resources/scene_loader.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/time.h"
#include "platform/sdk/ads/ad_sdk_service.h"
#include "platform/testing/scripted_ad_sdk.h"
#include "platform/ui/app_events.h"
#include "platform/ui/input_service.h"
#include "ui/login_scene.h"

namespace {
// Null tells the constructor to make an engine of its own instead of borrowing the application's.
std::unique_ptr<Application> OpenWindow(GameHarness::Drawing drawing) {
  if (drawing == GameHarness::Drawing::None) return nullptr;
  AppOptions options;
  options.headless = true;
  options.fixedDeltaTime = GameHarness::kStep;
  auto app = std::make_unique<Application>(options);
  if (!app->Open()) throw std::runtime_error("cannot open a hidden window");
  app->SetDrawing(false);
  return app;
}
}  // namespace

// `app_` and `ownEngine_` are declared before `engine`, so one of them already holds an engine
// when the reference is bound. Moving those members below it would break this.
GameHarness::GameHarness(const DateTime& now, Drawing drawing)
    : app_(OpenWindow(drawing)),
      ownEngine_(app_ ? nullptr : std::make_unique<Engine>()),
      engine(app_ ? app_->engine() : *ownEngine_),
      clock(now) {
  ResetGame();
  globals.SetAssetRoot(TILERISE_SOURCE_ASSETS);
  globals.SetPreferenceStore(store);
  globals.SetClock(clock);
  globals.CaptureLog(log);
  // The machine's locale must not change what the tests read.
  globals.SetLanguage("English");
  EventTracker::sdk = &events;
  auto ads = std::make_unique<ScriptedAdSdk>();
  // The raw pointer is taken before ownership is passed on, so that ads() can still script the SDK
  // once it is installed.
  ads_ = ads.get();
  engine.service<AdSdkService>().Install(std::move(ads));
  engine.ForceFixedDeltaTime(kStep);
  engine.service<PhysicsWorld>().Configure(PhysicsSettings::LoadShipped());
}

GameHarness::~GameHarness() {
  // A battle still running is left as the player leaves it, so that nothing of it outlives the
  // engine its objects belong to.
  if (Battle::Instance) Battle::eevent->Execute(EEventName::BT_EXIT, true);
  // The scene is cleared and a last frame run while the game's globals and the event sink are
  // still set, for whatever that frame still does with them.
  engine.ClearScene();
  engine.Frame(kStep);
  ResetGame();
  // `sdk` is static and points at the member `events`, so it would dangle after this harness.
  EventTracker::sdk = nullptr;
}

void GameHarness::ResetGame() {
  GTimer::instance.clear();
  EEvent::instance = EEvent();
  UserDataManager& record = UserDataManager::instance;
  record.data.reset();
  record.isNewDay = false;
  record.OnValueChanged.Clear();
  DataCfg::instance = DataCfg();
  GGUI::canvas.reset();
  Lang::Reset();
  Time::deltaTime = 0;
}

void GameHarness::Start(const std::string& scene) {
  if (!SceneLoader::Load(engine, scene))
    throw std::runtime_error("cannot load " + scene + ": " + Resources::instance().lastError());
  engine.Frame(kStep);
  globals.SetLogEnabled(true);
}

void GameHarness::Frames(int count) {
  for (int i = 0; i < count; ++i) engine.Frame(kStep);
}

// Adding a half rounds to the nearest step: 0.5 s gives 30.5, cut to 30 frames. Without it, a
// quotient a hair under 30 would run 29.
void GameHarness::Seconds(float seconds) { Frames(int(seconds / kStep + 0.5f)); }

SceneObject* GameHarness::Find(const std::string& path) const {
  // "Canvas/LoginPanel" looks up "Canvas", then "LoginPanel" below it. Without a slash the whole
  // path names the root object.
  std::size_t slash = path.find('/');
  SceneObject* root = engine.FindInScene(path.substr(0, slash));
  if (!root || slash == std::string::npos) return root;
  return root->Find(path.substr(slash + 1));
}

bool GameHarness::Screenshot(const std::string& file) {
  if (!app_) return false;
  app_->SetDrawing(true);
  // This frame advances the game by one step as well as drawing it.
  engine.Frame(kStep);
  bool saved = app_->SaveScreenshot(file);
  app_->SetDrawing(false);
  return saved;
}

bool GameHarness::Click(const std::string& path) {
  SceneObject* target = Find(path);
  if (!target || !engine.service<InputService>().TapObject(target)) return false;
  Frames(2);
  return true;
}

void GameHarness::PressBack() {
  engine.service<AppEvents>().Post(AppEvents::Kind::BackKey);
  Frames(1);
}

void GameHarness::SetFocus(bool focused) {
  engine.service<AppEvents>().Post(focused ? AppEvents::Kind::FocusGained : AppEvents::Kind::FocusLost);
  Frames(1);
}

void GameHarness::SetInBackground(bool away) {
  engine.service<AppEvents>().Post(away ? AppEvents::Kind::WentToBackground : AppEvents::Kind::CameToForeground);
  Frames(1);
}
