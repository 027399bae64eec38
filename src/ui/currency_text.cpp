/*
 * Mirrors one player counter into the Text on its own object. Start shows the current value and
 * subscribes to the data manager's changes, OnValueChanged picks out those of its own counter, and
 * OnDestroy unsubscribes. The codec lets a template choose the counter.
 */
#include "ui/currency_text.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "data/user_data_manager.h"
#include "platform/scene/component_fields.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/text.h"

void CurrencyText::Start() {
  uiText = GetComponent<Text>();
  // Shown once directly, since the subscription only brings later changes.
  Show(UserDataManager::instance.GetValueByField(field));
  UserDataManager::instance.OnValueChanged.Add(
      UserDataManager::ValueChanged::Bind(this, &CurrencyText::OnValueChanged));
}

void CurrencyText::OnDestroy() {
  // This is a newly bound callback, so it matches the one added in Start by its object and method;
  // both must stay the same in the two places.
  UserDataManager::instance.OnValueChanged.Remove(
      UserDataManager::ValueChanged::Bind(this, &CurrencyText::OnValueChanged));
}

void CurrencyText::OnValueChanged(FiledUserData changed, std::int32_t value) {
  if (changed == field) Show(value);
}

void CurrencyText::Show(std::int32_t value) {
  if (uiText) uiText->text = prefix + std::to_string(value);
}

// A counter is written by its name in the record ("gold"), or by its number.
template <>
struct FieldCodec<FiledUserData> {
  static FieldBinder<FiledUserData> Bind(const nlohmann::json& v, FieldReader& r) {
    static constexpr std::pair<const char*, FiledUserData> kNames[] = {
        {"gold", FiledUserData::gold},
        {"itemClear", FiledUserData::itemClear},
        {"itemTimeSlow", FiledUserData::itemTimeSlow},
    };
    // Names must match exactly, so "Gold" finds nothing; a number must be stored as an integer, so
    // 1 finds itemClear but 1.0 does not.
    const auto* found = std::find_if(std::begin(kNames), std::end(kNames), [&v](const auto& entry) {
      if (v.is_string()) return v.get<std::string>() == entry.first;
      return v.is_number_integer() && v.get<long long>() == static_cast<long long>(entry.second);
    });
    if (found == std::end(kNames))
      r.Fail("expected \"gold\", \"itemClear\" or \"itemTimeSlow\" (or 0, 1, 2), got " + JsonTypeName(v));
    return ConstantBinder(found->second);
  }
};

static const auto registered = ComponentRegistry::Define<CurrencyText>("CurrencyText")
                                   .field("field", &CurrencyText::field)
                                   .field("prefix", &CurrencyText::prefix);
