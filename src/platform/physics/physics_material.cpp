/*
 * Creates the fallback material on first use and shares that one instance.
 */
#include "platform/physics/physics_material.h"

const std::shared_ptr<const PhysicsMaterial>& PhysicsMaterial::fallback() {
  static const auto material = std::make_shared<const PhysicsMaterial>(PhysicsMaterial{.name = "Default"});
  return material;
}
