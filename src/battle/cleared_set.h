#pragma once

// One set of three tiles cleared together. It counts once, under its own picture, when the first
// of its stars lands; a set cleared while an earlier one is still in the air does not take over
// the earlier one's count.
struct ClearedSet {
  int tileNumber = -1;
  bool counted = false;
};
