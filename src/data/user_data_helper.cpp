/*
 * Changes the player's record in place, tells the subscribers and saves. The three Change methods
 * pick a counter and leave the work to ItemChanged, while LevelEnd moves the level and difficulty
 * without notifying. All of them do nothing until the manager holds a record.
 */
#include "data/user_data_helper.h"

#include "core/g_timer.h"
#include "data/cfbt_level_difficulty.h"
#include "data/data_cfg.h"
#include "data/user_data_manager.h"

UserData* UserDataHelper::data() {
  std::optional<UserData>& record = UserDataManager::instance.data;
  // Points into the manager's own record, so writes through it are what Save stores.
  return record ? &*record : nullptr;
}

bool UserDataHelper::ChangeGold(std::int32_t value, float delayNotify) {
  UserData* record = data();
  return record && ItemChanged(FiledUserData::gold, record->gold, value, delayNotify);
}

bool UserDataHelper::ChangeItemClear(std::int32_t value, float delayNotify) {
  UserData* record = data();
  return record && ItemChanged(FiledUserData::itemClear, record->itemClear, value, delayNotify);
}

bool UserDataHelper::ChangeItemTimeSlow(std::int32_t value, float delayNotify) {
  UserData* record = data();
  return record && ItemChanged(FiledUserData::itemTimeSlow, record->itemTimeSlow, value, delayNotify);
}

bool UserDataHelper::ItemChanged(FiledUserData field, std::int32_t& fieldValue, std::int32_t value, float delayNotify) {
  // 32-bit arithmetic, wrapping as the stored numbers do; 64 bits in between keep it defined.
  const std::int32_t changed = static_cast<std::int32_t>(std::int64_t(fieldValue) + value);
  // Only spending is refused: with 100 gold, -150 would leave -50 and fails, while -100 leaves 0
  // and goes through.
  if (value < 0 && changed < 0) return false;
  fieldValue = changed;
  if (delayNotify > 0) {
    // Its own closure each time: a later change neither restarts this one nor alters its value.
    GTimer::instance.addDelay([field, changed] { UserDataManager::instance.NotifyValueChanged(field, changed); },
                              delayNotify);
  } else {
    UserDataManager::instance.NotifyValueChanged(field, changed);
  }
  // Saved without waiting for a delayed notice, so the stored count may be ahead of what the
  // labels show.
  Save();
  return true;
}

void UserDataHelper::LevelEnd(bool isSucc, const cfbt_levelDifficulty& cfgDiff) {
  UserData* record = data();
  if (!record) return;
  if (isSucc) record->levelNow = static_cast<std::int32_t>(std::int64_t(record->levelNow) + 1);
  // The step starts from the stored difficulty; the played record supplies only its group.
  record->levelDifficulty = DataCfg::instance.NextDifficulty(record->levelDifficulty, cfgDiff.group, isSucc);
  Save();
}

void UserDataHelper::Save() {
  if (data()) UserDataManager::instance.Save(false);
}
