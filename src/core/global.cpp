#include "core/global.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "core/link_settings.h"
#include "platform/scene/scene_object.h"
#include "platform/system/clock.h"
#include "platform/system/log.h"
#include "platform/system/system_info.h"
#include "platform/ui/graphic.h"

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Characters, not bytes: a currency sign such as "€" is one.
std::size_t CharacterCount(std::string_view text) {
  std::size_t n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

std::size_t FirstDigit(std::string_view str) {
  for (std::size_t i = 0; i < str.size(); ++i)
    if (IsDigit(str[i])) return i;
  return 0;
}

// Digits with at most one "." and at least one digit, read with "." as the decimal point
// whatever the device's locale. Too small for a float reads 0; too large reads nothing.
std::optional<float> ReadDecimal(std::string_view digits) {
  float value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error == std::errc() && end == digits.data() + digits.size()) return value;
  if (error != std::errc::result_out_of_range) return std::nullopt;
  // Without an exponent, a number out of range is too large when it has a whole part.
  for (char c : digits) {
    if (c == '.') break;
    if (c != '0') return std::nullopt;
  }
  return 0.f;
}

struct Amount {
  float value = 0;
  std::string error;  // empty when the amount was read
};

// A price's amount: white space, an optional sign, the whole part with "," allowed between its
// digits as the group separator, an optional "." and fraction, white space.
Amount ReadAmount(std::string_view text) {
  std::size_t i = 0, end = text.size();
  while (i < end && IsSpace(text[i])) ++i;
  while (end > i && IsSpace(text[end - 1])) --end;
  bool negative = false;
  if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::string digits;
  bool anyDigit = false, point = false;
  for (; i < end; ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      digits += c;
      anyDigit = true;
    } else if (c == ',' && !point && anyDigit && i + 1 < end && IsDigit(text[i + 1])) {
      continue;
    } else if (c == '.' && !point) {
      digits += c;
      point = true;
    } else {
      break;
    }
  }
  if (i != end || !anyDigit) return {0, fmt::format("\"{}\" is not an amount", text)};
  std::optional<float> value = ReadDecimal(digits);
  if (!value) return {0, fmt::format("\"{}\" is too large an amount", text)};
  return {negative ? -*value : *value, {}};
}

// A whole number as a price shows it: no decimals, no group separators, never "-0".
std::string WholeText(float whole) { return fmt::format("{:.0f}", whole == 0 ? 0.f : whole); }

std::string TimeField(std::int32_t value) {
  if (value <= 0) return "00";
  if (value < 10) return "0" + std::to_string(value);
  return std::to_string(value);
}
}  // namespace

void Global::SetObjColor(SceneObject& obj, Color32 color) {
  // Graphics switched off on an object in the scene take it too, so that a checkmark shown
  // later matches the rest.
  std::vector<Graphic*> graphics;
  obj.GetComponentsInChildren(graphics);
  for (Graphic* graphic : graphics) {
    graphic->color = color.ToColor();
    graphic->SetVerticesDirty();
  }
}

void Global::GoPrivacy() {
  if (std::optional<LinkSettings> links = LinkSettings::LoadShipped()) SystemInfo::OpenUrl(links->privacyUrl);
}

void Global::GoTermsOfUse() {
  if (std::optional<LinkSettings> links = LinkSettings::LoadShipped()) SystemInfo::OpenUrl(links->termsOfUseUrl);
}

float Global::GetStrNum(std::string_view str) {
  std::string kept;
  int points = 0;
  bool anyDigit = false;
  for (char c : str) {
    if (!IsDigit(c) && c != '.') continue;
    kept += c;
    points += c == '.';
    anyDigit = anyDigit || IsDigit(c);
  }
  if (points > 1 || !anyDigit) return 0;
  const float number = ReadDecimal(kept).value_or(0.f);
  Log::Info("使用正则表达式提取数字");
  Log::Info(fmt::format("{}", number));
  return number;
}

std::array<std::string, 2> Global::MoneySplit(std::string_view str) {
  Log::Info(fmt::format("MoneyStrSale str.Length:{}", CharacterCount(str)));
  const std::size_t at = FirstDigit(str);
  return {std::string(str.substr(0, at)), std::string(str.substr(at))};
}

std::string Global::MoneyStrSale(std::string_view str, float sale) {
  const auto [symbol, value] = MoneySplit(str);
  Log::Info(fmt::format("MoneyStrSale symbol:{},value:{},sale:{}", symbol, value, sale));
  Amount amount = ReadAmount(value);
  const float whole = std::ceil(amount.value * sale);
  if (amount.error.empty() && !std::isfinite(whole)) amount.error = "the price after the sale is too large";
  if (!amount.error.empty()) {
    Log::Error("MoneyStrSale Exception:" + amount.error);
    return symbol + "0";
  }
  std::string rs = symbol + WholeText(whole);
  Log::Info("MoneyStrSale rs:" + rs);
  return rs;
}

float Global::MoneyNumber(std::string_view str) {
  Log::Info(fmt::format("MoneyNumber str.Length:{}", CharacterCount(str)));
  const Amount amount = ReadAmount(str.substr(FirstDigit(str)));
  if (!amount.error.empty()) {
    Log::Error("MoneyNumber Exception:" + amount.error);
    return 0;
  }
  const float result = std::ceil(amount.value);
  Log::Info(fmt::format("MoneyNumber result:{}", result));
  return result;
}

std::int64_t Global::GetTimeNowSecond() { return Clock::current().unixSeconds(); }

std::string Global::GetFormatTime(std::int32_t second) {
  const std::int32_t hours = second / 3600;
  const std::int32_t minutes = second % 3600 / 60;
  const std::int32_t seconds = second % 3600 % 60;
  frameFormatTimeCache = TimeField(hours) + ":" + TimeField(minutes) + ":" + TimeField(seconds);
  return frameFormatTimeCache;
}
