#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "core/resource_manager.h"
#include "platform/scene/scene_object.h"

class Image;
class SceneObject;

// Clones of the battle's templates ("Prefabs/Battle/"), and the tile pictures.
class BattleUtils {
 public:
  // A clone of "Prefabs/Battle/" + `name` as the last child of `parent`, keeping the template's
  // local placement, named `objName` when one is given (an empty text included), else `name`.
  static SceneObject* GetSceneObject(const std::string& name, SceneObject* parent,
                                     std::optional<std::string> objName = std::nullopt);

  // The picture of tile number `tileName` on `img`: the specials and the any-tile picture are
  // shared ("Tiles/101"), ordinary pictures come from the battle's picture set ("Tiles/3/7").
  static void SetTileSprite(Image& img, const std::string& tileName);
  // That picture itself; null, after logging which one, when there is none.
  static std::shared_ptr<Sprite> TileSprite(const std::string& tileName);

  // Where `object` is in the scene, for error lines: "Canvas/BattleRoot/target/Container".
  static std::string PathOf(const SceneObject& object);

  // What the game's code needs of a battle template's clone. A template without it is broken:
  // MissingTemplate names the template file and what is missing there.
  static SceneObject& RequireChild(const SceneObject& root, std::string_view path, std::string_view templatePath);
  template <class T>
  static T& RequireComponent(const SceneObject& object, std::string_view templatePath) {
    if (T* found = object.GetComponent<T>()) return *found;
    throw MissingTemplate(Missing(object, templatePath, typeid(T)));
  }

 private:
  static std::string Missing(const SceneObject& object, std::string_view templatePath, std::type_index type);
};
