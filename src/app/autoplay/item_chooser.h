#pragma once

struct SkillProfile;

// When the automatic player reaches for an item: the clear item when the board is about to reach
// the fail line, the frost item a little earlier to slow it down, each only when the player has
// its price in gold, or would watch an advertisement for it.
class ItemChooser {
 public:
  enum class Item { None, Clear, Frost };
  struct Situation {
    float headroomRows = 99;  // room left above the highest tile
    int gold = 0;
    int clearPrice = 0;
    int frostPrice = 0;
    bool frostRunning = false;  // the ice still shows over the board
    bool acceptAds = false;     // short of gold, the player takes the free item for an advertisement
  };
  static Item Choose(const Situation& now, const SkillProfile& skill);
};
