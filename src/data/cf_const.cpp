#include "data/cf_const.h"

#include "data/json_fields.h"

cf_const cf_const::Read(const JsonFields& in) {
  cf_const r;
  in.read("id", r.id);
  in.read("RemoveTilesAddScore", r.RemoveTilesAddScore);
  in.read("DifficultyAddPer", r.DifficultyAddPer);
  in.read("DifficultySubtractPer", r.DifficultySubtractPer);
  in.read("RewardOneStar", r.RewardOneStar);
  in.read("RewardTwoStar", r.RewardTwoStar);
  in.read("RewardThreeStar", r.RewardThreeStar);
  in.read("CleanItemPrice", r.CleanItemPrice);
  in.read("IceItemPrice", r.IceItemPrice);
  return r;
}
