/*
 * Turns names into the battle's scene objects and tile pictures, and words the errors for
 * templates that lack a part. Ordinary pictures depend on BattleData::TileType, so it must be set
 * before they are asked for. A missing picture is logged and gives null; a missing child throws
 * MissingTemplate.
 */
#include "battle/battle_utils.h"

#include <charconv>

#include "battle/battle_data.h"
#include "core/gg_log.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/image.h"

SceneObject* BattleUtils::GetSceneObject(const std::string& name, SceneObject* parent,
                                         std::optional<std::string> objName) {
  SceneObject* clone = ResourceManager::GetSceneObject("Prefabs/Battle/" + name);
  clone->name = objName ? std::move(*objName) : name;
  clone->SetParent(parent, false);
  return clone;
}

void BattleUtils::SetTileSprite(Image& img, const std::string& tileName) { img.sprite = TileSprite(tileName); }

std::shared_ptr<Sprite> BattleUtils::TileSprite(const std::string& tileName) {
  int number = 0;
  std::from_chars(tileName.data(), tileName.data() + tileName.size(), number);
  // Text with no leading number leaves `number` at 0 as well, so the any-tile picture is matched
  // by the exact text "0".
  bool shared = tileName == "0" || BattleData::IsSpecial(number);
  std::string path = shared ? "Tiles/" + tileName : "Tiles/" + std::to_string(BattleData::TileType) + "/" + tileName;
  std::shared_ptr<Sprite> sprite = ResourceManager::GetSprite(path);
  if (!sprite) GGLog::LogError("no tile picture " + path);
  return sprite;
}

std::string BattleUtils::PathOf(const SceneObject& object) {
  std::string path = object.name;
  // Each parent's name goes in front, so the topmost object comes first.
  for (const SceneObject* up = object.parent(); up; up = up->parent()) path = up->name + "/" + path;
  return path;
}

SceneObject& BattleUtils::RequireChild(const SceneObject& root, std::string_view path, std::string_view templatePath) {
  if (SceneObject* found = root.Find(path)) return *found;
  throw MissingTemplate(std::string(templatePath) + ".json: no object \"" + std::string(path) + "\" below \"" +
                        root.name + "\"");
}

std::string BattleUtils::Missing(const SceneObject& object, std::string_view templatePath, std::type_index type) {
  const ComponentType* known = ComponentRegistry::instance().Find(type);
  // An unregistered type falls back to the type_index's own name, whose form depends on the
  // compiler.
  std::string what = known ? known->name : type.name();
  return std::string(templatePath) + ".json: \"" + object.name + "\" has no " + what;
}
