/*
 * Picks at most one item per call from the headroom and prices, testing the more urgent limit
 * first.
 */
#include "app/autoplay/item_chooser.h"

#include "app/autoplay/skill_profile.h"

ItemChooser::Item ItemChooser::Choose(const Situation& now, const SkillProfile& skill) {
  auto affordable = [&](int price) { return now.gold >= price || now.acceptAds; };
  if (now.headroomRows <= skill.clearHeadroomRows) {
    if (affordable(now.clearPrice)) return Item::Clear;
    // Frost stands in when the clear item is out of reach.
    if (!now.frostRunning && affordable(now.frostPrice)) return Item::Frost;
    return Item::None;
  }
  if (now.headroomRows <= skill.frostHeadroomRows && !now.frostRunning && affordable(now.frostPrice))
    return Item::Frost;
  return Item::None;
}
