/*
 * Builds a cell's scene object first and its tile second.
 */
#include "battle/tile_container.h"

#include "battle/battle_utils.h"
#include "battle/tile_controller.h"
#include "platform/scene/scene_object.h"

TileContainer::TileContainer(const std::string& tileNumber, SceneObject* parent, int number) : num(number) {
  trans = BattleUtils::GetSceneObject("TileContainer", parent, "TileContainer" + std::to_string(number));
  // The tile's constructor reads this cell's trans and num, so both must be set by now.
  madeTile_ = std::make_unique<TileController>(tileNumber, this);
  tile = madeTile_.get();
}

TileContainer::~TileContainer() = default;
