#include "battle/target_controller.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "battle/battle.h"
#include "battle/battle_data.h"
#include "battle/battle_hud.h"
#include "battle/battle_utils.h"
#include "core/gg_log.h"
#include "data/cfbt_level_difficulty.h"
#include "platform/base/random.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {
// The key of the any-tile target, which every cleared tile counts for.
constexpr int kAnyTileKey = 0;

// The level's entries in order; a text the tables would have refused counts as no target.
std::vector<cfbt_levelDifficulty::Target> LevelTargets() {
  try {
    return cfbt_levelDifficulty::ParseTargets(BattleData::cfgDiff.targets);
  } catch (const std::runtime_error& e) {
    GGLog::LogError("Json/cfbt_levelDifficulty: id " + std::to_string(BattleData::cfgDiff.id) + ": " + e.what());
    return {};
  }
}
}  // namespace

TargetController::TargetController(bool isNew, SceneObject* tegetTf, SceneObject* ct) {
  if (isNew) {
    targets.emplace();
    titlenumDic.emplace();
    // A set still pending from an earlier battle has nothing to do with this one.
    BattleData::tileNumber = -1;
  } else if (!targets) {
    GGLog::LogError("目标列表为空");
    return;
  }
  trans = tegetTf;
  container = ct;
  rowModel_ = findRowModel(*ct);
  if (rowModel_) rowModel_->SetActive(false);

  for (const cfbt_levelDifficulty::Target& entry : LevelTargets()) {
    int number = pickNumber(entry.key);
    if (number == 0 && entry.key > 0) continue;  // no picture left for it
    TargetData data;
    data.tileNum = number;
    if (isNew) {
      data.count = entry.count;
    } else {
      auto open = targets->find(number);
      if (open == targets->end()) continue;  // reached
      data.count = open->second.count;
    }
    GGLog::LogY(GGLog::Format("targetData.tileNum: {0} count: {1}", data.tileNum, data.count));
    addRow(data);
    if (isNew) (*targets)[number] = data;
  }
}

// Each picture key gets a picture of its own: a random one, or the next free one after it.
int TargetController::pickNumber(int key) {
  if (key <= 0) return key;
  if (auto known = titlenumDic->find(key); known != titlenumDic->end()) return known->second;
  const int pictures = BattleData::cfgDiff.tileTypeCount;
  auto taken = [](int n) {
    for (const auto& [k, v] : *titlenumDic)
      if (v == n) return true;
    return false;
  };
  int number = Random::Range(1, pictures + 1);
  for (int tries = 0; taken(number); ++tries) {
    if (tries == pictures) {
      GGLog::LogError("Json/cfbt_levelDifficulty: id " + std::to_string(BattleData::cfgDiff.id) +
                      ": targets: no picture left for key " + std::to_string(key));
      return 0;
    }
    number = number == pictures ? 1 : number + 1;
  }
  (*titlenumDic)[key] = number;
  return number;
}

SceneObject* TargetController::findRowModel(SceneObject& ct) {
  SceneObject* cell = ct.Find("cell");
  std::string missing;
  if (!cell) {
    missing = "no row \"cell\"";
  } else {
    const SceneObject* img = cell->Find("img");
    const SceneObject* num = cell->Find("num");
    if (!img || !img->GetComponent<Image>()) missing = "\"cell\" has no \"img\" with an Image";
    if (!num || !num->GetComponent<Text>())
      missing += (missing.empty() ? "\"cell\" has no " : ", no ") + std::string("\"num\" with a Text");
  }
  if (missing.empty()) return cell;
  GGLog::LogError(BattleUtils::PathOf(ct) + ": " + missing + ": the targets are shown without rows");
  return nullptr;
}

void TargetController::addRow(TargetData& data) {
  if (!rowModel_) return;
  SceneObject* row = rowModel_->engine().CopyObject(*rowModel_, container.get());
  row->SetActive(true);
  data.trans = row;
  BattleUtils::SetTileSprite(*row->Find("img")->GetComponent<Image>(), std::to_string(data.tileNum));
  Text& label = *row->Find("num")->GetComponent<Text>();
  label.text = std::to_string(data.count);
  data.com_tx_count = &label;
}

int TargetController::keyFor(int tileNumber) {
  if (tileNumber == -1) return -1;
  return targets && targets->contains(kAnyTileKey) ? kAnyTileKey : tileNumber;
}

void TargetController::checkTarget(int cTileNum, int tileCount) {
  if (!targets) return;
  const int key = keyFor(cTileNum);
  if (auto it = key == -1 ? targets->end() : targets->find(key); it != targets->end()) {
    TargetData& data = it->second;
    data.count -= tileCount;
    if (data.count <= 0) {
      AudioManager::PlayOnce("targetDone");
      if (data.trans) data.trans->Destroy();
      targets->erase(it);
    } else if (data.com_tx_count) {
      data.com_tx_count->text = std::to_string(data.count);
    }
    BattleData::tileNumber = -1;
  }
  if (!targets->empty() || !Battle::Instance) return;
  const bool paused = Battle::Instance->isPause;
  Battle::Instance->levelEnd(true);
  // The pause panel drops the win; it is taken up as soon as play resumes, so that a level whose
  // targets are all collected can neither stall nor be lost afterwards.
  if (paused) Battle::gTimer->addDelay(GTimer::tickAction::Bind(this, &TargetController::winWhenResumed), 0);
}

void TargetController::winWhenResumed() {
  if (targets && targets->empty() && Battle::Instance) Battle::Instance->levelEnd(true);
}

Vec3 TargetController::tryGetTarPos(int tileNumber) const {
  const int key = keyFor(tileNumber);
  if (targets && key != -1) {
    auto it = targets->find(key);
    if (it != targets->end() && it->second.trans) return it->second.trans->transform.position();
  }
  if (Battle::battlePanel && Battle::battlePanel->starPos) return Battle::battlePanel->starPos->transform.position();
  // No panel over the board (a test's bare battle): the target bar itself.
  return trans ? trans->transform.position() : Vec3{};
}

void TargetController::clearTitlenumDic() {
  if (targets) targets->clear();
  if (titlenumDic) titlenumDic->clear();
}
