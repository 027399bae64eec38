#include "battle/battle_utils.h"

#include "core/resource_manager.h"
#include "platform/scene_object.h"

SceneObject* BattleUtils::GetSceneObject(const std::string& name, SceneObject* parent,
                                         std::optional<std::string> objName) {
  SceneObject* clone = ResourceManager::GetSceneObject("Prefabs/Battle/" + name);
  clone->name = objName ? std::move(*objName) : name;
  clone->SetParent(parent, false);
  return clone;
}
