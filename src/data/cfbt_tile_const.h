#pragma once
#include <string>

class JsonFields;

// How tiles move: their physics material and body, their fall, and the lift of a chosen tile.
class cfbt_tile_const {
 public:
  std::string id;  // not read
  float MatFriction = 0;
  float MatBounciness = 0;
  float Mass = 0;
  float LinearDrag = 0;
  float GravityScale = 0;
  float MaxPlusSpeed = 0;       // a falling tile's upward speed is cut to this
  float DownForceRangeMin = 0;  // the kick a tile gets when it starts to fall, drawn between
  float DownForceRangeMax = 0;  // these two, both included
  float TagAnimTime = 0;        // seconds of a chosen tile's lift, the specials' flight, an attachment's hop
  float TagOffsetX = 0;
  float TagOffsetY = 0;

  static cfbt_tile_const Read(const JsonFields& in);
};
