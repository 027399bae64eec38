#include "app/autoplay/skill_profile.h"

#include <algorithm>
#include <charconv>

namespace {
float Lerp(float atZero, float atOne, float t) { return atZero + (atOne - atZero) * t; }

struct NamedSkill {
  const char* name;
  float skill;
};
constexpr NamedSkill kNamed[] = {{"novice", 0.2f}, {"casual", 0.5f}, {"skilled", 0.75f}, {"expert", 0.95f}};
}  // namespace

SkillProfile SkillProfile::FromSkill(float skill) {
  const float s = std::clamp(skill, 0.f, 1.f);
  SkillProfile p;
  p.skill = s;
  // A beginner looks for over a second before the first tap and half a second between taps;
  // an expert a quarter of a second and a tenth.
  p.reactionSeconds = Lerp(1.4f, 0.25f, s);
  p.tapIntervalSeconds = Lerp(0.6f, 0.12f, s);
  p.jitter = Lerp(0.4f, 0.15f, s);
  p.mistakeRate = Lerp(0.3f, 0.01f, s);
  p.plansAhead = s >= 0.35f;
  // Late to see the danger at low skill: the frost comes when there is little room left.
  p.frostHeadroomRows = Lerp(1.2f, 2.6f, s);
  p.clearHeadroomRows = Lerp(0.7f, 1.4f, s);
  return p;
}

float SkillProfile::SearchSeconds(int pictures) const {
  return reactionSeconds * std::max(1.f, static_cast<float>(pictures) / 4.f);
}

std::optional<float> SkillProfile::Parse(const std::string& text) {
  for (const NamedSkill& named : kNamed)
    if (text == named.name) return named.skill;
  float value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || ptr != end || text.empty() || !(value >= 0.f && value <= 1.f)) return std::nullopt;
  return value;
}
