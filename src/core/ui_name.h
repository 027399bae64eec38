#pragma once
#include <string_view>

// The panels that open by name. A member's name is its template's name under "Prefabs/UI/" and
// the name the panel's clone is given.
enum class UIName : int {
  LoginPanel = 0,
  BattlePanel = 1,
  StopPanel = 2,
  RevivePanel = 3,
  EndPanel = 4,
  TipPanel = 5,
};

// The member's name as text ("EndPanel"); empty for a value that names no panel.
constexpr std::string_view ToString(UIName name) {
  switch (name) {
    case UIName::LoginPanel: return "LoginPanel";
    case UIName::BattlePanel: return "BattlePanel";
    case UIName::StopPanel: return "StopPanel";
    case UIName::RevivePanel: return "RevivePanel";
    case UIName::EndPanel: return "EndPanel";
    case UIName::TipPanel: return "TipPanel";
  }
  return {};
}
