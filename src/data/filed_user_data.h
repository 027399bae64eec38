#pragma once
#include <cstdint>

// The player's counters that value labels watch through UserDataManager::OnValueChanged.
enum class FiledUserData : std::int32_t {
  gold = 0,
  itemClear = 1,
  itemTimeSlow = 2,
};
