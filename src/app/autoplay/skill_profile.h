#pragma once
#include <optional>
#include <string>

// What the automatic player's skill means in play: how long it takes to react to the board and
// to move from one tap to the next, how often it taps a wrong tile, how much it thinks ahead and
// how early it sees the danger of the fail line. Everything is made from one number, 0 to 1.
struct SkillProfile {
  float skill = 0.7f;
  // Seconds from seeing a board to the first tap of a set, and between the taps of a set; each
  // wait is drawn within +-jitter of its value.
  float reactionSeconds = 0.5f;
  float tapIntervalSeconds = 0.25f;
  float jitter = 0.25f;
  // The chance that a tap goes to a tile of another picture than the one planned.
  float mistakeRate = 0.05f;
  // Plans for the level's targets and the specials; a beginner takes the first set it sees.
  bool plansAhead = true;
  // Rows of room left above the highest tile at which the player reaches for an item.
  float frostHeadroomRows = 2.2f;
  float clearHeadroomRows = 1.3f;

  static SkillProfile FromSkill(float skill);
  // Seconds to find the first tile of a set among `pictures` different pictures in view: the
  // reaction, longer the more pictures there are to look through than the four of the first levels.
  float SearchSeconds(int pictures) const;
  // A number from 0 to 1, or one of the names novice (0.2), casual (0.5), skilled (0.75) and
  // expert (0.95). Nothing for anything else.
  static std::optional<float> Parse(const std::string& text);
};
