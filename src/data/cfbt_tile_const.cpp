#include "data/cfbt_tile_const.h"

#include "data/json_fields.h"

cfbt_tile_const cfbt_tile_const::Read(const JsonFields& in) {
  cfbt_tile_const r;
  in.read("id", r.id);
  in.read("MatFriction", r.MatFriction);
  in.read("MatBounciness", r.MatBounciness);
  in.read("Mass", r.Mass);
  in.read("LinearDrag", r.LinearDrag);
  in.read("GravityScale", r.GravityScale);
  in.read("MaxPlusSpeed", r.MaxPlusSpeed);
  in.read("DownForceRangeMin", r.DownForceRangeMin);
  in.read("DownForceRangeMax", r.DownForceRangeMax);
  in.read("TagAnimTime", r.TagAnimTime);
  in.read("TagOffsetX", r.TagOffsetX);
  in.read("TagOffsetY", r.TagOffsetY);
  return r;
}
