#pragma once
#include <string>

class JsonFields;

// The game's general constants: the economy and the adaptive difficulty steps.
class cf_const {
 public:
  std::string id;                 // not read
  int RemoveTilesAddScore = 0;    // not read: a cleared set is always worth 100
  int DifficultyAddPer = 0;       // added to the difficulty after a won adaptive level
  int DifficultySubtractPer = 0;  // subtracted after a lost one
  int RewardOneStar = 0;          // the end-of-level panel's gold for one, two and three stars
  int RewardTwoStar = 0;
  int RewardThreeStar = 0;
  int CleanItemPrice = 0;  // the battle panel's gold prices of the clear and frost items
  int IceItemPrice = 0;

  static cf_const Read(const JsonFields& in);
};
