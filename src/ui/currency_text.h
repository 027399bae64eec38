#pragma once
#include <cstdint>
#include <string>

#include "data/filed_user_data.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

class Text;

// A label that shows one of the player's counters (the gold, or an item count) after a prefix,
// and follows every change of it for as long as it lives.
class CurrencyText : public Component {
 public:
  // Set on the template: "gold", "itemClear" or "itemTimeSlow" (or 0, 1, 2).
  FiledUserData field = FiledUserData::gold;
  std::string prefix;  // written before the number; may be empty

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnValueChanged(FiledUserData changed, std::int32_t value);
  void Show(std::int32_t value);

  // The label of this object as it was when the widget started; one removed later is not
  // looked for again.
  Ref<Text> uiText;
};
