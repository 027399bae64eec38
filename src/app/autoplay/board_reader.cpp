#include "app/autoplay/board_reader.h"

#include <algorithm>
#include <cmath>

#include "platform/render/sprite.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {

// A standing tile sits exactly in its cell; a falling one is above it, a swept one beside it.
constexpr float kInCell = 0.5f;
// The any-tile target shows the shared picture of tile number 0.
constexpr const char* kAnyTilePicture = "Tiles/0";

struct WorldBox {
  Vec2 min, max;
  Vec2 centre() const { return {(min.x + max.x) / 2, (min.y + max.y) / 2}; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Takes the extremes of all the corners, so the box is upright and min stays below max even if the
// object is rotated or mirrored.
WorldBox BoxOf(const SceneObject& object) {
  auto corners = object.transform.GetWorldCorners();
  WorldBox box{corners[0], corners[0]};
  for (Vec2 c : corners) {
    box.min = {std::min(box.min.x, c.x), std::min(box.min.y, c.y)};
    box.max = {std::max(box.max.x, c.x), std::max(box.max.y, c.y)};
  }
  return box;
}

// Gives an empty string when the object, its Image or its sprite is missing; both readers skip on
// that.
std::string PictureOf(const SceneObject* object) {
  const Image* image = object ? object->GetComponent<Image>() : nullptr;
  return image && image->sprite ? image->sprite->name() : std::string();
}

void ReadTargets(const SceneObject& root, BoardView& view) {
  const SceneObject* bar = root.Find("target/Container");
  if (!bar) return;
  for (const auto& row : bar->children()) {
    if (!row->activeInHierarchy()) continue;  // the hidden row the bar copies
    std::string picture = PictureOf(row->Find("img"));
    if (picture.empty()) continue;
    const SceneObject* count = row->Find("num");
    const Text* label = count ? count->GetComponent<Text>() : nullptr;
    // A missing label, or text that doesn't start with a number, counts as 0 left, and the target
    // is still listed.
    int left = label ? std::atoi(label->text.c_str()) : 0;
    if (picture == kAnyTilePicture) view.anyTileTarget = true;
    view.targets.push_back({std::move(picture), left});
  }
}

// Every tile on the board, in view or not, standing or not, for the height of the highest.
void ReadTiles(const SceneObject& grid, const WorldBox& window, BoardView& view) {
  float highest = -1e9f;
  for (const auto& cell : grid.children()) {
    if (!cell->activeInHierarchy()) continue;
    for (const auto& tile : cell->children()) {
      SceneObject* img = tile->Find("img");
      if (!img || !tile->activeInHierarchy()) continue;  // a cleared tile hides until its star leaves
      WorldBox tileBox = BoxOf(*tile);
      view.rowPitch = tileBox.max.y - tileBox.min.y;
      // Height and count are taken before the filters below: a tile falling 40 units above its
      // cell raises `highest` but is not listed in view.tiles.
      highest = std::max(highest, tileBox.centre().y);
      ++view.tilesOnBoard;
      Vec3 inCell = tile->transform.localPosition();
      // Only a sideways offset means sweeping; a vertical one is an ordinary fall.
      if (std::abs(inCell.x) > kInCell) view.sweeping = true;
      if (std::abs(inCell.x) > kInCell || std::abs(inCell.y) > kInCell) continue;
      Vec2 at = BoxOf(*img).centre();
      if (!window.Contains(at)) continue;
      SeenTile seen;
      seen.picture = PictureOf(img);
      if (seen.picture.empty()) continue;
      seen.at = at;
      const SceneObject* choose = img->Find("choose");
      seen.chosen = choose && choose->activeInHierarchy();
      seen.special = BoardReader::IsSpecialPicture(seen.picture);
      seen.object = Ref<SceneObject>(tile.get());
      view.tiles.push_back(std::move(seen));
    }
  }
  // Measured from the highest tile's centre: window top 600, centre 350 and pitch 100 give 2.5
  // rows. An empty board keeps the default 99, which reads as plenty of room.
  if (view.tilesOnBoard > 0 && view.rowPitch > 0) view.headroomRows = (window.max.y - highest) / view.rowPitch;
}

}  // namespace

bool BoardReader::IsSpecialPicture(const std::string& picture) {
  return picture == "Tiles/101" || picture == "Tiles/102";
}

bool BoardReader::Look(Engine& engine, BoardView& view) {
  // The lists keep their room: the player looks at the board several times a frame.
  std::vector<SeenTile> tiles = std::move(view.tiles);
  std::vector<SeenTarget> targets = std::move(view.targets);
  tiles.clear();
  targets.clear();
  view = BoardView{};
  view.tiles = std::move(tiles);
  view.targets = std::move(targets);
  const SceneObject* root = engine.FindInScene("BattleRoot");
  const SceneObject* windowObject = root ? root->Find("maproot/mapbg") : nullptr;
  const SceneObject* grid = windowObject ? windowObject->Find("map/container") : nullptr;
  if (!grid || !root->activeInHierarchy()) return false;
  ReadTargets(*root, view);
  ReadTiles(*grid, BoxOf(*windowObject), view);
  return true;
}
