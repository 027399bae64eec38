#include "data/cfbt_tile_const.h"

#include <stdexcept>

#include <fmt/format.h>

#include "data/json_fields.h"

namespace {
// Bounds the tiles' physics can settle with: a body the solver can move, a fall that ends.
constexpr float kMaxMass = 1000, kMaxDrag = 100, kMaxGravityScale = 100, kMaxSpeed = 100, kMaxForce = 100;
constexpr float kMaxAnimTime = 10, kMaxOffset = 200;  // canvas units: a lift that stays on its cell's row
}  // namespace

cfbt_tile_const cfbt_tile_const::Read(const JsonFields& in) {
  cfbt_tile_const r;
  in.read("id", r.id);
  in.read("MatFriction", r.MatFriction, 0, 1);
  in.read("MatBounciness", r.MatBounciness, 0, 1);
  in.read("Mass", r.Mass, 0.01f, kMaxMass);
  in.read("LinearDrag", r.LinearDrag, 0, kMaxDrag);
  in.read("GravityScale", r.GravityScale, 0.1f, kMaxGravityScale);  // tiles must fall to close a gap
  in.read("MaxPlusSpeed", r.MaxPlusSpeed, 0, kMaxSpeed);
  in.read("DownForceRangeMin", r.DownForceRangeMin, 0, kMaxForce);
  in.read("DownForceRangeMax", r.DownForceRangeMax, 0, kMaxForce);
  in.read("TagAnimTime", r.TagAnimTime, 0.01f, kMaxAnimTime);
  in.read("TagOffsetX", r.TagOffsetX, -kMaxOffset, kMaxOffset);
  in.read("TagOffsetY", r.TagOffsetY, -kMaxOffset, kMaxOffset);
  if (r.DownForceRangeMax < r.DownForceRangeMin)
    throw std::runtime_error(fmt::format("DownForceRangeMax: expected at least DownForceRangeMin {}, got {}",
                                         r.DownForceRangeMin, r.DownForceRangeMax));
  return r;
}
