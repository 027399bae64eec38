#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/vec.h"
#include "platform/physics/physics_material.h"

// The physics world's constants, kept in assets/Settings/physics.json. Lengths are world units
// (window pixels); the world converts them to metres with pixelsPerMeter so that a tile of
// about a hundred pixels is a body of about a metre, the size the solver is tuned for.
// A file may leave out any setting: what it leaves out keeps the value below.
struct PhysicsSettings {
  float fixedTimeStep = 1.f / 60.f;  // seconds of game time per physics step
  int maxSubSteps = 5;               // steps per frame at most; a longer frame slows physics down
  float pixelsPerMeter = 100;
  Vec2 gravity{0, -981};  // world units per second squared
  // Contacts whose closing speed (world units per second) is below this do not bounce.
  float velocityThreshold = 100;
  int velocityIterations = 8;
  int positionIterations = 3;
  std::vector<PhysicsMaterial> materials;  // a material named "Default" replaces the fallback

  bool operator==(const PhysicsSettings&) const = default;

  // Reads a settings file. A missing or broken file logs one error line that names the file
  // and the setting at fault and gives the defaults; `error` receives that line when given.
  static PhysicsSettings Load(const std::filesystem::path& file, std::string* error = nullptr);
  // The game's own, "Settings/physics.json" under the resource root.
  static PhysicsSettings LoadShipped();
  // The same from text already read; `fileName` is what the error line names.
  static PhysicsSettings FromText(std::string_view text, const std::string& fileName, std::string* error = nullptr);
};
