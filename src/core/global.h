#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/vec.h"

class SceneObject;

// Small helpers of the game: recolouring a piece of the interface, the privacy and terms pages,
// numbers read out of texts and store prices, and clock texts. They log straight to the engine
// log.
//
// Numbers are read in one fixed format whatever the device's settings: "." is the decimal point
// and "," the group separator, so that "1,299.00" reads 1299 on every phone.
class Global {
 public:
  // The last text GetFormatTime made.
  static inline std::string frameFormatTimeCache;

  // Every graphic on `obj` and its descendants that is in the scene (active with all its
  // parents) takes `color`.
  static void SetObjColor(SceneObject& obj, Color32 color);
  // Open the pages of Settings/links in the player's browser.
  static void GoPrivacy();
  static void GoTermsOfUse();
  // The number made of the digits and points in `str` ("12.5 kg" gives 12.5); 0 when they are no
  // number ("1.2.3", no digit) or too large a one. Never negative: a sign is not kept.
  static float GetStrNum(std::string_view str);
  // A price split before its first digit: {"US$ ", "4.99"}; {"", str} when there is no digit.
  static std::array<std::string, 2> MoneySplit(std::string_view str);
  // The price times `sale`, rounded up to a whole amount after the same symbol ("$4.99" x 2 is
  // "$10"); the symbol and "0" when the amount cannot be read.
  static std::string MoneyStrSale(std::string_view str, float sale);
  // The amount of a price, rounded up ("$4.01" gives 5); 0 when it cannot be read.
  static float MoneyNumber(std::string_view str);
  // Whole seconds since 1970-01-01 00:00:00 UTC, by the game's clock.
  static std::int64_t GetTimeNowSecond();
  // "hh:mm:ss"; hours may run past 99; a negative part reads "00".
  static std::string GetFormatTime(std::int32_t second);
};
