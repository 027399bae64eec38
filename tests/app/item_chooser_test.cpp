/*
 * Runs ItemChooser::Choose on made-up situations and compares the item it picks. The first test
 * walks a table at one skill, varying the room, the gold, a running frost and the taking of
 * advertisements; the second keeps the situation and varies the skill.
 */
#include "app/autoplay/item_chooser.h"

#include <gtest/gtest.h>

#include "app/autoplay/skill_profile.h"

namespace {

using Item = ItemChooser::Item;

struct Case {
  const char* what;
  float headroom;
  int gold;
  bool frostRunning;
  bool acceptAds;
  Item item;
};

// At skill 1 the frost comes at 2.6 rows of room, the clear at 1.4.
TEST(ItemChooserTest, FrostWhenTheBoardNearsTheTopClearWhenItIsAlmostThere) {
  const SkillProfile skill = SkillProfile::FromSkill(1);
  const Case cases[] = {
      {"plenty of room", 5, 500, false, true, Item::None},
      {"nearing the top", 2.5f, 500, false, false, Item::Frost},
      {"nearing the top, frost already on", 2.5f, 500, true, false, Item::None},
      {"nearing the top, no gold", 2.5f, 10, false, false, Item::None},
      {"nearing the top, no gold, takes an advertisement", 2.5f, 10, false, true, Item::Frost},
      {"almost there", 1, 500, false, false, Item::Clear},
      {"almost there, gold for the frost only", 1, 45, false, false, Item::Frost},
      {"almost there, gold for the frost only, frost on", 1, 45, true, false, Item::None},
      {"almost there, exactly the clear's price", 1, 60, true, false, Item::Clear},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The prices are the same in every case, so 45 gold pays for the frost at 40 but not for the
    // clear at 60, and 10 gold pays for neither.
    ItemChooser::Situation now{.headroomRows = c.headroom,
                               .gold = c.gold,
                               .clearPrice = 60,
                               .frostPrice = 40,
                               .frostRunning = c.frostRunning,
                               .acceptAds = c.acceptAds};
    EXPECT_EQ(ItemChooser::Choose(now, skill), c.item);
  }
}

// With 2 rows of room a skill of 0.9 already takes the frost while 0.1 takes nothing, though 500
// gold would pay for either item.
TEST(ItemChooserTest, ABeginnerSeesTheDangerLater) {
  ItemChooser::Situation now{.headroomRows = 2, .gold = 500, .clearPrice = 60, .frostPrice = 40};
  EXPECT_EQ(ItemChooser::Choose(now, SkillProfile::FromSkill(0.9f)), Item::Frost);
  EXPECT_EQ(ItemChooser::Choose(now, SkillProfile::FromSkill(0.1f)), Item::None);
}

}  // namespace
