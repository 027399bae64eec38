#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

// How a tween or an animation key travels from its start value to its end value. Unset is what
// game code means by "no ease given": it plays as OutQuad, the smooth default of every tween.
enum class Ease : std::uint8_t { Unset, Linear, OutQuad, InQuad, InOutQuad, OutBack, OutCubic };

// The eased progress for a progress `t` from 0 to 1 (OutBack overshoots past 1 on the way).
float ApplyEase(Ease ease, float t);

// The ease written in data files by its lower-camel name ("outQuad"); nothing for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);
