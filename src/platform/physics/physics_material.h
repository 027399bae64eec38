#pragma once
#include <memory>
#include <string>

// How a collider's surface meets another: friction (0 slides like ice) and bounciness (0 stops
// dead, 1 keeps all its speed). Materials are named in the physics settings; every collider
// that names one shares the same instance, so all bodies made from a template behave alike.
struct PhysicsMaterial {
  std::string name;
  float friction = 0.4f;
  float bounciness = 0;

  bool operator==(const PhysicsMaterial&) const = default;

  // What colliders get when they name no material and the settings define no "Default".
  static const std::shared_ptr<const PhysicsMaterial>& fallback();
};
