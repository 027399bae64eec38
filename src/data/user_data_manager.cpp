#include "data/user_data_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "core/gg_log.h"
#include "data/data_cfg.h"
#include "data/json_fields.h"
#include "platform/system/clock.h"
#include "platform/system/json_text.h"
#include "platform/system/log.h"
#include "platform/system/preference_store.h"

UserDataManager UserDataManager::instance;

namespace {

constexpr std::int64_t kMaxCount = 999999999;  // what a gold or item label can show
constexpr std::int64_t kMaxInt = std::numeric_limits<std::int32_t>::max();

// Reads the stored fields one by one, each mended to the nearest value the game can play with;
// "gold -50 to 0" for every field that needed it.
class Mending {
 public:
  explicit Mending(const nlohmann::json& record) : record_(record) {}

  // A missing field counts as 0; a number is rounded and held in [min, max]; anything else
  // takes `fallback`, the new player's value.
  template <class Int>
  void integer(std::string_view key, Int& field, std::int64_t min, std::int64_t max, std::int64_t fallback) {
    const auto found = record_.find(key);
    const nlohmann::json value = found == record_.end() ? nlohmann::json(0) : *found;
    std::int64_t mended = fallback;
    if (value.is_number()) {
      const double number = value.get<double>();
      mended = std::isnan(number) ? fallback : std::int64_t(std::clamp(std::round(number), double(min), double(max)));
    }
    field = static_cast<Int>(mended);
    if (!value.is_number_integer() || value.get<double>() != double(mended))
      note(key, found == record_.end() ? "missing" : JsonFields::Describe(value), mended);
  }

  // A missing switch is off, as the record always read it; anything but true or false is on.
  void flag(std::string_view key, bool& field) {
    const auto found = record_.find(key);
    if (found == record_.end()) return;
    field = found->is_boolean() ? found->get<bool>() : true;
    if (!found->is_boolean()) note(key, JsonFields::Describe(*found), "true");
  }

  // The difficulty the table holds a record for nearest to the stored one.
  void difficulty(std::int32_t& field) {
    const std::int32_t stored = field;
    if (std::optional<int> nearest = DataCfg::instance.NearestDifficulty(field)) field = *nearest;
    if (field != stored) note("levelDifficulty", std::to_string(stored) + " (no such level)", field);
  }

  const std::vector<std::string>& mended() const { return mended_; }

 private:
  template <class Value>
  void note(std::string_view key, const std::string& was, const Value& now) {
    mended_.push_back(fmt::format("{} {} to {}", key, was, now));
  }

  const nlohmann::json& record_;
  std::vector<std::string> mended_;
};

// "prefs.json: " before a line about the record, when the store is a file.
std::string Where(const PreferenceStore& store) {
  const std::string location = store.location();
  return location.empty() ? "" : location + ": ";
}

}  // namespace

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
    return Mended(store, jsonStr);
  } catch (const std::runtime_error& e) {
    const std::string kept = KeepAside(store, UNREADABLE_KEY, jsonStr);
    GGLog::LogError(fmt::format("{}{}: {}; kept under {}, starting from a new record", Where(store), UserData::KEY,
                                e.what(), kept));
    // The first run was earlier; its stamp stays if the store still has one.
    if (!store.HasKey(FIRST_LOGIN_TIME_KEY)) StampFirstLogin(store);
    return FirstRunRecord();  // a new record always counts a new day, whose save writes the kept text out
  }
}

UserData UserDataManager::Mended(PreferenceStore& store, const std::string& jsonStr) {
  nlohmann::json json;
  try {
    json = JsonFields::Parse(jsonStr, UserData::KEY);
  } catch (const JsonTextError& e) {
    throw std::runtime_error(e.reason());  // the caller names the key and where it is stored
  }
  if (!json.is_object()) throw std::runtime_error("expected an object, got " + JsonFields::Describe(json));
  const UserData first = FirstRunRecord();
  UserData r;
  Mending in(json);
  in.integer("gold", r.gold, 0, kMaxCount, first.gold);
  in.integer("itemClear", r.itemClear, 0, kMaxCount, first.itemClear);
  in.integer("itemTimeSlow", r.itemTimeSlow, 0, kMaxCount, first.itemTimeSlow);
  in.flag("musicOn", r.musicOn);
  in.flag("audioOn", r.audioOn);
  in.integer("daysSign", r.daysSign, 1, kMaxInt, 1);
  in.integer("daysNewTime", r.daysNewTime, 0, 366, 0);  // 0: no day counted yet
  in.integer("levelNow", r.levelNow, 1, kMaxInt, first.levelNow);
  in.integer("levelDifficulty", r.levelDifficulty, 1, kMaxInt, first.levelDifficulty);
  in.difficulty(r.levelDifficulty);
  if (in.mended().empty()) return r;

  const std::string kept = KeepAside(store, MENDED_KEY, jsonStr);
  GGLog::LogError(fmt::format("{}{}: mended {}; the stored text kept under {}", Where(store), UserData::KEY,
                              fmt::join(in.mended(), ", "), kept));
  store.SetString(UserData::KEY, r.ToJson());
  store.Save();
  return r;
}

std::string UserDataManager::KeepAside(PreferenceStore& store, std::string_view base, const std::string& text) {
  std::string key(base);
  for (int n = 2; store.HasKey(key); ++n) key = fmt::format("{}_{}", base, n);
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
  // The count stops at the most a record holds: one more would wrap it below 1, and the next
  // start would take the record for a broken one and mend it back to 1.
  if (data->daysSign < kMaxInt) ++data->daysSign;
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
