/*
 * Builds, chains, applies and inverts 2D transforms.
 */
#pragma once
#include <cmath>

#include "platform/base/vec.h"

// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty). Transforms chain parent * child.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine TRS(Vec2 t, float degrees, Vec2 s) {
    float rad = degrees * 3.14159265358979f / 180.f;
    float cs = std::cos(rad), sn = std::sin(rad);
    // Scales, then rotates, then moves: with t (5, 0), 90 degrees and s (2, 2), point (1, 0) goes
    // to (2, 0), (0, 2), then (5, 2).
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Leaves out tx and ty, since a direction or size has no position.
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  float determinant() const { return a * d - b * c; }
  Affine Inverse() const {
    float det = determinant();
    // A zero scale cannot be undone; the all-zero map avoids dividing by zero.
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  // Rotation of the x axis in degrees.
  float rotation() const { return std::atan2(b, a) * 180.f / 3.14159265358979f; }
};
