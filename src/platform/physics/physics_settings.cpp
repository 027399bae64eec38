/*
 * Turns settings text into a PhysicsSettings, giving either everything that was parsed or plain
 * defaults, not a mixture. Load reads the file and passes its text to FromText, which runs Parse
 * and converts a SettingsError into one logged line and a default result. The range limits sit
 * with the reads in Parse.
 */
#include "platform/physics/physics_settings.h"

#include "platform/resources/resources.h"
#include "platform/system/log.h"
#include "platform/system/settings_reader.h"

namespace {
// Far beyond any tuning (the game's gravity is 2000 units/s², its bounce threshold 100 units/s),
// near enough that the solver's numbers stay finite.
constexpr float kMaxAcceleration = 100000, kMaxSpeed = 100000, kMaxFriction = 10;

PhysicsSettings Parse(std::string_view text, const std::string& fileName) {
  SettingsReader r(text, fileName);
  // Starts as the defaults, and each read below passes the current value along with its limits. An
  // exception part-way discards this object, including the settings already read.
  PhysicsSettings s;
  // A step shorter than a millisecond or longer than a second is a typing slip, not a tuning.
  s.fixedTimeStep = r.Number("fixedTimeStep", s.fixedTimeStep, 0.001f, 1);
  s.maxSubSteps = r.Integer("maxSubSteps", s.maxSubSteps, 1, 1000);
  s.pixelsPerMeter = r.Number("pixelsPerMeter", s.pixelsPerMeter, 1, 100000);
  s.gravity = r.Vector("gravity", s.gravity, kMaxAcceleration);
  s.velocityThreshold = r.Number("velocityThreshold", s.velocityThreshold, 0, kMaxSpeed);
  s.velocityIterations = r.Integer("velocityIterations", s.velocityIterations, 1, 1000);
  s.positionIterations = r.Integer("positionIterations", s.positionIterations, 1, 1000);
  // Each entry begins with the defaults of PhysicsMaterial, friction 0.4 and bounciness 0, and is
  // appended in the order the reader hands it over.
  r.Objects("materials", [&s](const std::string& name, SettingsReader& m) {
    PhysicsMaterial material{.name = name};
    material.friction = m.Number("friction", material.friction, 0, kMaxFriction);
    material.bounciness = m.Number("bounciness", material.bounciness, 0, 1);
    s.materials.push_back(material);
  });
  // Comes after all the reads, once every known name has been asked for.
  r.RejectUnknownFields();
  return s;
}

PhysicsSettings Fail(const std::string& line, std::string* error) {
  Log::Error(line);
  if (error) *error = line;
  // A default PhysicsSettings, so its material list is empty.
  return {};
}
}  // namespace

PhysicsSettings PhysicsSettings::FromText(std::string_view text, const std::string& fileName, std::string* error) {
  try {
    PhysicsSettings read = Parse(text, fileName);
    // Emptied on success, so a caller that reuses one string does not see an earlier failure.
    if (error) error->clear();
    return read;
  } catch (const SettingsError& e) {
    return Fail(e.what(), error);
  }
}

PhysicsSettings PhysicsSettings::LoadShipped() { return Load(Resources::instance().root() / "Settings/physics.json"); }

PhysicsSettings PhysicsSettings::Load(const std::filesystem::path& file, std::string* error) {
  std::optional<std::string> text = SettingsReader::ReadFile(file.string());
  if (!text) {
    if (error) *error = file.string() + ": cannot be read";
    return {};
  }
  return FromText(*text, file.string(), error);
}
