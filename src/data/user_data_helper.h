#pragma once
#include <cstdint>

#include "data/filed_user_data.h"

class UserData;
class cfbt_levelDifficulty;

// How the game changes the player's record: every change is saved at once.
class UserDataHelper {
 public:
  // The player's record; null until it has been loaded.
  static UserData* data();

  // Adds `value` (negative to spend). A spend that would leave less than nothing is refused:
  // false, and nothing changes. Subscribers hear the new value after `delayNotify` seconds of
  // the global frame timer (at once for 0 or less); the save is always immediate. The battle
  // panel's items and the end-of-level panel's gold go through ChangeGold.
  static bool ChangeGold(std::int32_t value, float delayNotify);
  static bool ChangeItemClear(std::int32_t value, float delayNotify);
  static bool ChangeItemTimeSlow(std::int32_t value, float delayNotify);

  // The progression rule at the end of a level played with the difficulty record `cfgDiff`: a
  // win moves to the next level; the difficulty steps by the record's group.
  static void LevelEnd(bool isSucc, const cfbt_levelDifficulty& cfgDiff);
  // Saves the record if there is one.
  static void Save();

 private:
  static bool ItemChanged(FiledUserData field, std::int32_t& fieldValue, std::int32_t value, float delayNotify);
};
