#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/callback.h"
#include "data/filed_user_data.h"
#include "data/ie_db_base.h"
#include "data/user_data.h"
#include "platform/base/listener_list.h"

class PreferenceStore;

// The player's record for the whole run, kept in the preference store.
class UserDataManager : public IEDBBase {
 public:
  using ValueChanged = Callback<FiledUserData, std::int32_t>;

  static UserDataManager instance;

  // The local date and time of the very first run, "yyyy-MM-dd HH:mm:ss"; never read back.
  static constexpr std::string_view FIRST_LOGIN_TIME_KEY = "FIRST_LOGIN_TIME";
  // Where a stored record that cannot be read is kept ("_2", "_3"... when taken), so that it
  // can still be rescued.
  static constexpr std::string_view UNREADABLE_KEY = "USER_DATA_UNREADABLE";

  // Where a stored record is kept as it was when some of its fields had to be mended.
  static constexpr std::string_view MENDED_KEY = "USER_DATA_MENDED";

  std::optional<UserData> data;  // empty until Get
  bool isNewDay = false;         // whether the last Get counted a new day
  // Called in the order added; subscribers add and remove themselves, even while they are told.
  ListenerList<void(FiledUserData, std::int32_t), ValueChanged> OnValueChanged;

  // A stored record that cannot be read is kept aside with one error line, and the player
  // starts from a new record. One whose fields are out of range or of another type is mended
  // field by field (gold and items 0 or more, levelNow and daysSign 1 or more, the difficulty
  // to the table's nearest record) and saved, its text kept under MENDED_KEY with one line.
  void Get(const Callback<>& refreshCall) override;
  // Writes the record and has the store keep it on disk at once: a phone may end the game at
  // any moment without warning.
  void Save(bool saveOnline) override;
  // Counts today if it is not the day counted last; local time 2 seconds ahead decides the day.
  void DealSignDays();
  // gold, itemClear or itemTimeSlow; 0 for anything else. The gold and item labels read this.
  std::int32_t GetValueByField(FiledUserData field) const;
  void NotifyValueChanged(FiledUserData field, std::int32_t value);

 private:
  static UserData FirstRunRecord();
  static void StampFirstLogin(PreferenceStore& store);
  static UserData ReadStored(PreferenceStore& store, const std::string& jsonStr);
  // The stored record with each field the game cannot play with (another type, out of range, a
  // difficulty the table has no record for) mended to the nearest playable value; the text is
  // then kept aside with one error line. Throws std::runtime_error when it is not an object.
  static UserData Mended(PreferenceStore& store, const std::string& jsonStr);
  // Stores `text` under `base`, or the first free "_2", "_3"... after it, and returns that key.
  static std::string KeepAside(PreferenceStore& store, std::string_view base, const std::string& text);
};
