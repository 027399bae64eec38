#pragma once
#include <memory>
#include <string>

#include "platform/animation/tween_handle.h"
#include "platform/base/vec.h"
#include "platform/scene/ref.h"

struct ClearedSet;
class Renderer;
class SceneObject;
class Sprite;
class TileAttachment;
class TileContainer;
class TilePhysicsController;

// One picture tile on the board, in one cell. It shows its picture, turns a tap into a choice,
// shows and withdraws the chosen look, hands itself to a star when it is cleared and moves into
// the cell below when the board lets tiles fall.
//
// The cell it was made in owns it for the rest of the battle, wherever it has fallen since, so a
// tile held by the selection or by a star stays valid after its scene object is gone; every
// operation then does nothing beyond its flag.
class TileController {
 public:
  TileController(const std::string& tileNumber, TileContainer* pa);
  ~TileController();

  // The picture's size over the cell's.
  static inline const Vec2 imgOffset{12, 12};
  // A star is a little larger than the tile it comes from.
  static constexpr float kStarOverTile = 1.3f;
  // Where the picture rests inside the tile while not chosen.
  static inline const Vec3 imgStartPos{6, -7, 0};
  // How far the picture moves while the tile is chosen; set from the tile constants whenever
  // a fresh board builds its first tile.
  static inline Vec3 clickOffset{-8, 8, 0};

  Ref<SceneObject> trans;  // empty once the tile is destroyed
  TileContainer* container = nullptr;
  int tileNumber = 0;
  Ref<TileAttachment> tileAttach;  // the attachment standing on this tile; none once destroyed
  Ref<SceneObject> imgTrans;
  bool isTag = false;
  Ref<SceneObject> choose;
  std::unique_ptr<TilePhysicsController> physicController;

  // Makes ready, at this tile's size, what every tile of the level may be drawn with: each
  // picture of the battle's set and the level's special, the cells under them, and `star`, the
  // picture a cleared tile turns into; held until the level ends.
  void preparePictures(Renderer& renderer, const Sprite* star) const;

  // The tile's button.
  void click(const std::string& name);
  void tag();
  void unTag();
  // Unchosen because a tile of another picture was chosen: the picture glides back as on
  // unTag, then shakes its head.
  void drop();
  // Clears the tile through a star: -1 for a tile of a matched set, the tile's own number for
  // one caught in an explosion. A tile is removed at most once. A set's tiles share `set`, so
  // that the set counts once under its own picture; without one, the set cleared last counts.
  void remove(int cTileNum, std::shared_ptr<ClearedSet> set = nullptr);
  // Moves into the empty cell below and drops into it.
  void fall(TileContainer* newContainer);
  // Gone at once, without a star (the clear sweep).
  void destroy();
  // Puts a new attachment on the tile that hops every `type` choices.
  void addAttachment(int type);

  // The star of a removed tile sets off: the tile leaves the board and the tiles above fall.
  void onStarTakeOff();
  // The star of a removed tile has reached the targets.
  void onStarLanded(int cTileNum, const std::shared_ptr<ClearedSet>& set = nullptr);

 private:
  void placePicture(const Vec3& localTarget);
  void settleTileAbove();
  // The picture swells and settles as the tap lands.
  void popPicture();
  // A look-alike of the tile that swells where it stood, then shrinks into its growing star.
  void popAway();

  // What the picture shows, "img/look": the answers to taps move it alone, never the tile's body
  // nor the rectangle that takes the taps.
  Ref<SceneObject> look_;
  TweenHandle pop_;
  TweenHandle shake_;
};
