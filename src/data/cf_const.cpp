/*
 * Fills one constants record from JSON, giving the reader a lower and upper bound with each
 * number. A field's name in the JSON matches its member.
 */
#include "data/cf_const.h"

#include "data/json_fields.h"

namespace {
constexpr int kMaxScorePerClear = 10000;
constexpr int kMaxStep = 100;  // wider than any adaptive range; 0 holds the difficulty where it is
constexpr int kMaxGold = 1000000;
}  // namespace

cf_const cf_const::Read(const JsonFields& in) {
  cf_const r;
  in.read("id", r.id);
  in.read("RemoveTilesAddScore", r.RemoveTilesAddScore, 0, kMaxScorePerClear);
  in.read("DifficultyAddPer", r.DifficultyAddPer, 0, kMaxStep);
  // Held as a positive amount because it is subtracted: 5 lowers the difficulty by 5.
  in.read("DifficultySubtractPer", r.DifficultySubtractPer, 0, kMaxStep);
  in.read("RewardOneStar", r.RewardOneStar, 0, kMaxGold);
  in.read("RewardTwoStar", r.RewardTwoStar, 0, kMaxGold);
  in.read("RewardThreeStar", r.RewardThreeStar, 0, kMaxGold);
  in.read("CleanItemPrice", r.CleanItemPrice, 0, kMaxGold);
  in.read("IceItemPrice", r.IceItemPrice, 0, kMaxGold);
  return r;
}
