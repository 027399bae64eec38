// The input as the stored player record (USER_DATA in the preference store), read as the
// first scene reads it: whatever it holds, the player gets a record the game can play with,
// and that record, once saved, reads back as it is with nothing more to mend.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/data_cfg.h"
#include "data/user_data.h"
#include "data/user_data_manager.h"
#include "platform/system/memory_preference_store.h"
#include "scratch_assets.h"

namespace {

bool Playable(const UserData& r) {
  const DataCfg& tables = DataCfg::instance;
  return r.gold >= 0 && r.itemClear >= 0 && r.itemTimeSlow >= 0 && r.daysSign >= 1 && r.daysNewTime >= 1 &&
         r.daysNewTime <= 366 && r.levelNow >= 1 && tables.cfbt_levelDifficultyDic.count(r.levelDifficulty) == 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool tablesLoaded = [] {
    ScratchAssets::instance();
    DataCfg::instance.init();
    return true;
  }();
  (void)tablesLoaded;
  MemoryPreferenceStore store;
  PreferenceStore::SetCurrent(&store);
  store.SetString(UserData::KEY, std::string(reinterpret_cast<const char*>(data), size));
  UserDataManager& manager = UserDataManager::instance;
  manager.Get({});
  const UserData first = *manager.data;
  if (!Playable(first)) std::abort();
  const PreferenceStore::Values saved = store.values();
  manager.Get({});
  if (!(*manager.data == first) || store.values() != saved) std::abort();
  manager.data.reset();
  PreferenceStore::SetCurrent(nullptr);
  return 0;
}
