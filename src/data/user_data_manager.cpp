#include "data/user_data_manager.h"

#include <stdexcept>

#include <fmt/format.h>

#include "core/gg_log.h"
#include "platform/system/clock.h"
#include "platform/system/log.h"
#include "platform/system/preference_store.h"

UserDataManager UserDataManager::instance;

void UserDataManager::Get(const Callback<>& refreshCall) {
  PreferenceStore& store = PreferenceStore::current();
  const std::string jsonStr = store.GetString(UserData::KEY);
  ::Log::Info("user jsonStr:" + jsonStr);
  if (jsonStr.empty()) {
    data = FirstRunRecord();
    StampFirstLogin(store);
  } else {
    data = ReadStored(store, jsonStr);
  }
  DealSignDays();
  if (refreshCall) refreshCall();
}

UserData UserDataManager::ReadStored(PreferenceStore& store, const std::string& jsonStr) {
  try {
    return UserData::FromJson(jsonStr);
  } catch (const std::runtime_error& e) {
    const std::string kept = KeepUnreadable(store, jsonStr);
    const std::string where = store.location().empty() ? "" : store.location() + ": ";
    // Start-up switches the engine log off; the player's progress set aside must be told all the same.
    const bool wasOn = ::Log::enabled;
    ::Log::enabled = true;
    GGLog::LogError(
        fmt::format("{}{}: {}; kept under {}, starting from a new record", where, UserData::KEY, e.what(), kept));
    ::Log::enabled = wasOn;
    // The first run was earlier; its stamp stays if the store still has one.
    if (!store.HasKey(FIRST_LOGIN_TIME_KEY)) StampFirstLogin(store);
    return FirstRunRecord();  // a new record always counts a new day, whose save writes the kept text out
  }
}

std::string UserDataManager::KeepUnreadable(PreferenceStore& store, const std::string& text) {
  std::string key(UNREADABLE_KEY);
  for (int n = 2; store.HasKey(key); ++n) key = fmt::format("{}_{}", UNREADABLE_KEY, n);
  store.SetString(key, text);
  return key;
}

UserData UserDataManager::FirstRunRecord() {
  UserData r;
  r.gold = UserData::GOLD_DEFAULT;
  r.itemClear = UserData::ITEM_CLEAR_DEFAULT;
  r.itemTimeSlow = UserData::ITEM_TIMESLOW_DEFAULT;
  r.musicOn = true;
  r.audioOn = true;
  r.levelNow = 1;
  r.levelDifficulty = UserData::LEVEL_DIFFICULTY_DEFAULT;
  return r;
}

void UserDataManager::StampFirstLogin(PreferenceStore& store) {
  store.SetString(FIRST_LOGIN_TIME_KEY, Clock::current().Format("yyyy-MM-dd HH:mm:ss"));
}

void UserDataManager::Save(bool) {
  if (!data) return;
  PreferenceStore& store = PreferenceStore::current();
  store.SetString(UserData::KEY, data->ToJson());
  store.Save();
}

void UserDataManager::DealSignDays() {
  if (!data) return;
  const Clock& clock = Clock::current();
  const int today = clock.LocalTimeAt(clock.unixMilliseconds() + 2000).dayOfYear;
  isNewDay = data->daysNewTime != today;
  if (!isNewDay) return;
  data->daysSign = static_cast<std::int32_t>(std::int64_t(data->daysSign) + 1);
  data->daysNewTime = today;
  Save(false);
}

std::int32_t UserDataManager::GetValueByField(FiledUserData field) const {
  if (!data) return 0;
  switch (field) {
    case FiledUserData::gold: return data->gold;
    case FiledUserData::itemClear: return data->itemClear;
    case FiledUserData::itemTimeSlow: return data->itemTimeSlow;
  }
  return 0;
}

void UserDataManager::NotifyValueChanged(FiledUserData field, std::int32_t value) {
  OnValueChanged.Invoke(field, value);
}
