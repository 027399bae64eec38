#include "ui/guide.h"

#include <string>

#include "battle/battle.h"
#include "battle/battle_data.h"
#include "battle/map_controller.h"
#include "battle/target_controller.h"
#include "battle/tile_container.h"
#include "core/gg_log.h"
#include "core/ggui.h"
#include "platform/scene/component_fields.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace {
// The board stops this long after its rapid opening has ended, once it runs at normal speed.
constexpr float kStopAfterRapid = 0.1f;
// The frame of the second step spans this many cells, centred on the first row's second cell.
constexpr float kRowCells = 3;
constexpr int kFramedCell = 1;
constexpr std::size_t kSteps = 2;
constexpr std::int32_t kLastStep = kSteps - 1;
}  // namespace

void Guide::Start() {
  if (!Battle::Instance) {
    GGLog::LogError(Place() + ": the guide started with no battle running: it stays idle");
    return;
  }
  // Without the button no tap would ever reach the guide, and the board would stay stopped.
  if (!nextBtn) {
    GGLog::LogError(Place() + ": nextBtn: expected the button that takes the taps: the level plays without the guide");
    sceneObject().Destroy();
    return;
  }
  if (content.size() != kSteps)
    GGLog::LogError(Place() + ": content: expected a label for each of the " + std::to_string(kSteps) + " steps, got " +
                    std::to_string(content.size()));
  Battle::eevent->Register(EEventName::BT_EXIT, EEvent::Handler::Bind(this, &Guide::exit));
  GGUI::AddClickEvent(*nextBtn, Callback<const std::string&>::Bind(this, &Guide::OnTap));
  ShowStep();
  FrameTargets();
  // On the battle's timer, so a paused battle holds the guide back too.
  Battle::gTimer->addDelay(GTimer::tickAction::Bind(this, &Guide::StopBoard),
                           BattleData::cfgDiff.scrollRapidTime + kStopAfterRapid);
}

void Guide::OnDestroy() {
  if (Battle::gTimer) Battle::gTimer->removeDelay(GTimer::tickAction::Bind(this, &Guide::StopBoard));
  if (Battle::eevent) Battle::eevent->Remove(EEventName::BT_EXIT, EEvent::Handler::Bind(this, &Guide::exit));
}

void Guide::ShowStep() {
  text = nullptr;
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (!content[i]) continue;
    const bool shown = static_cast<std::int32_t>(i) == step;
    content[i]->sceneObject().SetActive(shown);
    if (shown) text = content[i];
  }
}

void Guide::FrameTargets() {
  SceneObject* area = Battle::targetController ? Battle::targetController->GetContainer() : nullptr;
  if (!imgTrans || !area) return;
  imgTrans->transform.sizeDelta = area->transform.sizeDelta;
  imgTrans->transform.SetPosition(area->transform.position());
}

void Guide::FrameFirstRow() {
  const MapController* board = Battle::mapController;
  if (!imgTrans || !board || board->tileContainers.size() <= kFramedCell) return;
  const Vec2 cell = board->GetCellSize();
  imgTrans->transform.sizeDelta = {kRowCells * cell.x, cell.y};
  imgTrans->transform.SetPosition(board->tileContainers[kFramedCell]->trans->transform.position());
}

void Guide::StopBoard() {
  Battle::mapController->SetMoveSpeed(0);
  canClickContinue = true;
  if (goContinue) goContinue->SetActive(true);
}

void Guide::OnTap(const std::string&) { ClickNextStep(); }

std::string Guide::Place() const {
  std::string path = sceneObject().name;
  for (const SceneObject* p = sceneObject().parent(); p; p = p->parent()) path = p->name + "/" + path;
  return "Guide on " + path;
}

void Guide::ClickNextStep() {
  if (!canClickContinue) return;
  if (step == kLastStep) {
    sceneObject().Destroy();
    if (Battle::mapController) Battle::mapController->SetMoveSpeed(BattleData::cfgDiff.scrollSpeed);
    return;
  }
  step = kLastStep;
  ShowStep();
  FrameFirstRow();
}

// The battle is left or restarted before the tutorial's end: the guide goes with it, so that it
// neither lies over the start panel nor over the next battle's board.
void Guide::exit(const std::any&) { sceneObject().Destroy(); }

static const auto registered = ComponentRegistry::Define<Guide>("Guide")
                                   .field("imgTrans", &Guide::imgTrans)
                                   .field("goContinue", &Guide::goContinue)
                                   .field("content", &Guide::content)
                                   .field("nextBtn", &Guide::nextBtn);
