/*
 * Maps linear progress to eased progress with one polynomial per ease, and finds eases by the
 * names used in data files. Progress is not clamped, and nothing is kept between calls.
 */
#include "platform/base/ease.h"

#include <array>
#include <utility>

float ApplyEase(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::InOutQuad:
      if (t < 0.5f) return 2 * t * t;
      // The first half turned upside down: t = 0.75 gives 1 - 0.5 * 0.5 / 2 = 0.875, and both
      // halves meet at 0.5.
      return 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
    case Ease::OutBack: {
      // The usual overshoot of about ten percent, which reads as a pop on buttons and stars.
      constexpr float overshoot = 1.70158f;
      float u = t - 1;
      return 1 + (overshoot + 1) * u * u * u + overshoot * u * u;
    }
    case Ease::OutCubic: {
      float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::Unset:
    case Ease::OutQuad: break;
  }
  // OutQuad and Unset end up here: t = 0.5 gives 0.75.
  return t * (2 - t);
}

std::optional<Ease> EaseFromName(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, Ease>, 6> names{{
      {"linear", Ease::Linear},
      {"outQuad", Ease::OutQuad},
      {"inQuad", Ease::InQuad},
      {"inOutQuad", Ease::InOutQuad},
      {"outBack", Ease::OutBack},
      {"outCubic", Ease::OutCubic},
  }};
  for (const auto& [text, ease] : names)
    if (text == name) return ease;
  return std::nullopt;
}
