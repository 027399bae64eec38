#pragma once

// How fast the board is scrolling: the quick opening of every level, the normal pace, or slowed
// by the frost item.
enum class SpeedStatus : int { Slow = 0, Normal = 1, Rapid = 2 };
