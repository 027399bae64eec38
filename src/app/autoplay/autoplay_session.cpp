#include "app/autoplay/autoplay_session.h"

#include "app/autoplay/autoplayer.h"
#include "app/autoplay/balance_chart.h"
#include "platform/app/application.h"
#include "platform/base/random.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace {
// The player's own dice follow the game's seed without drawing from the game's generator, so the
// same seed deals the same boards whatever the player does before they are dealt.
constexpr std::uint64_t kPlayerSeedSalt = 0x9e3779b97f4a7c15ull;
}  // namespace

void AutoplaySession::Prepare(AppOptions& app, const AutoplayOptions& autoplay) {
  if (autoplay.on && app.headless && app.fixedDeltaTime <= 0) app.fixedDeltaTime = kHeadlessStep;
  if (!autoplay.balanceResults.empty()) {
    // The chart is drawn off screen, in a window of its own shape.
    app.headless = true;
    app.windowWidth = static_cast<int>(BalanceChart::kSize.x);
    app.windowHeight = static_cast<int>(BalanceChart::kSize.y);
    app.windowSizeGiven = true;
  }
}

Autoplayer* AutoplaySession::Start(Application& app, const AutoplayOptions& autoplay) {
  if (!autoplay.on) return nullptr;
  Engine& engine = app.engine();
  SceneObject* holder = engine.CreateObject("Autoplayer");
  engine.KeepAcrossScenes(holder);
  auto* player = holder->AddComponent<Autoplayer>();
  player->Begin(autoplay, Random::seed() ^ kPlayerSeedSalt, [&app](const PointerEvent& event) {
    if (app.onPointer) app.onPointer(event);
  });
  return player;
}
