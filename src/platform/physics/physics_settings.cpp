#include "platform/physics/physics_settings.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/resources/resources.h"
#include "platform/scene/component_fields.h"
#include "platform/system/log.h"

namespace {
using nlohmann::json;

// Thrown inside the loader only, with the JSON path and what was wrong; the edge adds the file.
struct SettingError : std::runtime_error {
  SettingError(const std::string& path, const std::string& message) : std::runtime_error(path + ": " + message) {}
};

float ReadFloat(const json& v, const std::string& path, float min, float max, const char* expected) {
  if (!v.is_number() || v.get<double>() < min || v.get<double>() > max)
    throw SettingError(path, std::string("expected ") + expected + ", got " + JsonTypeName(v));
  return v.get<float>();
}

float ReadPositive(const json& v, const std::string& path) {
  float f = ReadFloat(v, path, 0, 1e30f, "a positive number");
  if (f <= 0) throw SettingError(path, "expected a positive number, got " + JsonTypeName(v));
  return f;
}

int ReadCount(const json& v, const std::string& path) {
  if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > 1000)
    throw SettingError(path, "expected a whole number from 1 to 1000, got " + JsonTypeName(v));
  return v.get<int>();
}

Vec2 ReadVector(const json& v, const std::string& path) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    throw SettingError(path, "expected a list of 2 numbers, got " + JsonTypeName(v));
  return {v[0].get<float>(), v[1].get<float>()};
}

PhysicsMaterial ReadMaterial(const std::string& name, const json& v, const std::string& path) {
  if (!v.is_object())
    throw SettingError(path, "expected an object with friction and bounciness, got " + JsonTypeName(v));
  PhysicsMaterial m{.name = name};
  for (const auto& [key, value] : v.items()) {
    std::string at = path + "." + key;
    if (key == "friction") m.friction = ReadFloat(value, at, 0, 1e30f, "a number of 0 or more");
    else if (key == "bounciness") m.bounciness = ReadFloat(value, at, 0, 1, "a number from 0 to 1");
    else throw SettingError(at, "unknown material setting (friction, bounciness)");
  }
  return m;
}

PhysicsSettings Read(const json& root) {
  if (!root.is_object()) throw SettingError("(top)", "expected an object, got " + JsonTypeName(root));
  PhysicsSettings s;
  for (const auto& [key, v] : root.items()) {
    if (key == "fixedTimeStep") s.fixedTimeStep = ReadPositive(v, key);
    else if (key == "maxSubSteps") s.maxSubSteps = ReadCount(v, key);
    else if (key == "pixelsPerMeter") s.pixelsPerMeter = ReadPositive(v, key);
    else if (key == "gravity") s.gravity = ReadVector(v, key);
    else if (key == "velocityThreshold") s.velocityThreshold = ReadFloat(v, key, 0, 1e30f, "a number of 0 or more");
    else if (key == "velocityIterations") s.velocityIterations = ReadCount(v, key);
    else if (key == "positionIterations") s.positionIterations = ReadCount(v, key);
    else if (key == "materials") {
      if (!v.is_object()) throw SettingError(key, "expected an object of named materials, got " + JsonTypeName(v));
      for (const auto& [name, m] : v.items()) s.materials.push_back(ReadMaterial(name, m, key + "." + name));
    } else {
      throw SettingError(key, "unknown setting");
    }
  }
  return s;
}

PhysicsSettings Fail(const std::string& line, std::string* error) {
  Log::Error(line);
  if (error) *error = line;
  return {};
}
}  // namespace

PhysicsSettings PhysicsSettings::FromText(std::string_view text, const std::string& fileName, std::string* error) {
  json root;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& e) {
    // The library's message carries "at line L, column C: ..."; keep the place, drop its jargon.
    std::string what = e.what();
    std::size_t at = what.find("line ");
    std::size_t end = what.find(':', at);
    std::string place = at != std::string::npos && end != std::string::npos ? what.substr(at, end - at)
                                                                            : "byte " + std::to_string(e.byte);
    return Fail(fileName + ": " + place + ": not valid JSON", error);
  }
  try {
    return Read(root);
  } catch (const SettingError& e) {
    return Fail(fileName + ": " + e.what(), error);
  }
}

PhysicsSettings PhysicsSettings::LoadShipped() { return Load(Resources::instance().root() / "Settings/physics.json"); }

PhysicsSettings PhysicsSettings::Load(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Fail(file.string() + ": cannot read the file", error);
  std::ostringstream text;
  text << in.rdbuf();
  return FromText(text.str(), file.string(), error);
}
