#include "app/autoplay/move_chooser.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

constexpr int kSetSize = 3;

// The unchosen tiles of each picture, highest first.
std::map<std::string, std::vector<int>> FreeTilesByPicture(const BoardView& view) {
  std::map<std::string, std::vector<int>> byPicture;
  for (int i = 0; i < static_cast<int>(view.tiles.size()); ++i)
    if (!view.tiles[i].chosen) byPicture[view.tiles[i].picture].push_back(i);
  for (auto& [picture, tiles] : byPicture)
    std::stable_sort(tiles.begin(), tiles.end(), [&](int a, int b) { return view.tiles[a].at.y > view.tiles[b].at.y; });
  return byPicture;
}

// The picture of the set under way and how many of it are chosen; the most chosen picture if
// an explosion has left the highlight on a tile of another one.
std::optional<std::pair<std::string, int>> SetUnderWay(const BoardView& view) {
  std::map<std::string, int> chosen;
  for (const SeenTile& tile : view.tiles)
    if (tile.chosen) ++chosen[tile.picture];
  if (chosen.empty()) return std::nullopt;
  auto most =
      std::max_element(chosen.begin(), chosen.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  return *most;
}

struct Candidate {
  int tier = 0;        // 2 specials, 1 counts for a target, 0 anything else
  float lowestY = 0;   // the lowest of the set's three tiles: higher sets are more urgent
  int firstTile = -1;  // the set's highest tile
};

bool Better(const Candidate& a, const Candidate& b) {
  if (a.tier != b.tier) return a.tier > b.tier;
  return a.lowestY > b.lowestY;
}

}  // namespace

bool MoveChooser::CountsForTarget(const BoardView& view, const std::string& picture) {
  if (view.anyTileTarget) return true;
  return std::any_of(view.targets.begin(), view.targets.end(),
                     [&](const SeenTarget& t) { return t.picture == picture; });
}

std::optional<int> MoveChooser::NextTap(const BoardView& view, bool plansAhead) {
  auto free = FreeTilesByPicture(view);
  if (auto underWay = SetUnderWay(view)) {
    const auto& [picture, chosen] = *underWay;
    auto it = free.find(picture);
    if (it != free.end() && static_cast<int>(it->second.size()) >= kSetSize - chosen) return it->second.front();
  }
  std::optional<Candidate> best;
  for (const auto& [picture, tiles] : free) {
    if (static_cast<int>(tiles.size()) < kSetSize) continue;
    Candidate c;
    c.firstTile = tiles.front();
    c.lowestY = view.tiles[tiles[kSetSize - 1]].at.y;
    if (plansAhead) c.tier = view.tiles[c.firstTile].special ? 2 : CountsForTarget(view, picture) ? 1 : 0;
    if (!best || Better(c, *best)) best = c;
  }
  if (!best) return std::nullopt;
  return best->firstTile;
}

std::optional<int> MoveChooser::WrongTap(const BoardView& view, int planned, float draw) {
  if (planned < 0 || planned >= static_cast<int>(view.tiles.size())) return std::nullopt;
  std::vector<int> others;
  for (int i = 0; i < static_cast<int>(view.tiles.size()); ++i)
    if (!view.tiles[i].chosen && view.tiles[i].picture != view.tiles[planned].picture) others.push_back(i);
  if (others.empty()) return std::nullopt;
  int at = static_cast<int>(std::clamp(draw, 0.f, 1.f) * static_cast<float>(others.size()));
  return others[std::min(at, static_cast<int>(others.size()) - 1)];
}
