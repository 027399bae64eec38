#pragma once

// Where a block sits in a rect, for text in its rect and a grid's cells in theirs. Templates
// store the integer: rows upper, middle, lower; columns left, centre, right.
enum class Alignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// 0 left, 1 centre, 2 right.
inline int AlignmentColumn(Alignment a) { return static_cast<int>(a) % 3; }
// 0 upper, 1 middle, 2 lower.
inline int AlignmentRow(Alignment a) { return static_cast<int>(a) / 3; }
