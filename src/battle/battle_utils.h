#pragma once
#include <optional>
#include <string>

class SceneObject;

// Clones of the battle's templates ("Prefabs/Battle/").
class BattleUtils {
 public:
  // A clone of "Prefabs/Battle/" + `name` as the last child of `parent`, keeping the template's
  // local placement, named `objName` when one is given (an empty text included), else `name`.
  static SceneObject* GetSceneObject(const std::string& name, SceneObject* parent,
                                     std::optional<std::string> objName = std::nullopt);
};
