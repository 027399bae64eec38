#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The player's record, kept under KEY as one JSON object of these nine fields in this order.
// A new record is all zero; the first-run values come from UserDataManager::Get.
class UserData {
 public:
  static constexpr std::string_view KEY = "USER_DATA";
  static constexpr std::int32_t GOLD_DEFAULT = 100;
  static constexpr std::int32_t ITEM_CLEAR_DEFAULT = 1;
  static constexpr std::int32_t ITEM_TIMESLOW_DEFAULT = 1;
  // Where a new player starts, so also where the difficulty table must begin.
  static constexpr std::int32_t LEVEL_DIFFICULTY_DEFAULT = 1;

  std::int32_t gold = 0;
  std::int32_t itemClear = 0;
  std::int32_t itemTimeSlow = 0;
  bool musicOn = false;
  bool audioOn = false;
  std::int32_t daysSign = 0;     // days on which the game was started
  std::int64_t daysNewTime = 0;  // day of the year (1 to 366) of the last one counted
  std::int32_t levelNow = 0;
  std::int32_t levelDifficulty = 0;  // id of the difficulty record the next level plays

  bool operator==(const UserData&) const = default;

  // {"gold":100,...,"levelDifficulty":1}: no white space.
  std::string ToJson() const;
  // A key the text lacks leaves its field zero or false; keys the record does not know are ignored.
  // Throws std::runtime_error saying what is wrong ("gold: expected an integer, got \"ten\"").
  static UserData FromJson(std::string_view text);
};
