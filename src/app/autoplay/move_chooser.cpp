#include "app/autoplay/move_chooser.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kSetSize = 3;

// The unchosen tiles of one picture: how many, and the three highest (the earlier tile first
// among tiles as high), or -1 where there are fewer. The board holds a few dozen tiles and a
// dozen pictures, so going over it once a picture costs less than building lists of them.
struct FreeTiles {
  int count = 0;
  int highest[kSetSize] = {-1, -1, -1};
};

bool Higher(const BoardView& view, int a, int b) { return view.tiles[a].at.y > view.tiles[b].at.y; }

FreeTiles FreeTilesOf(const BoardView& view, const std::string& picture) {
  FreeTiles free;
  for (int i = 0; i < static_cast<int>(view.tiles.size()); ++i) {
    if (view.tiles[i].chosen || view.tiles[i].picture != picture) continue;
    ++free.count;
    int at = std::min(free.count, kSetSize) - 1;
    if (free.count > kSetSize && !Higher(view, i, free.highest[at])) continue;
    for (; at > 0 && Higher(view, i, free.highest[at - 1]); --at) free.highest[at] = free.highest[at - 1];
    free.highest[at] = i;
  }
  return free;
}

// Whether tile i is the first of the tiles for which `counts` holds that shows its picture.
template <class Counts>
bool FirstOfPicture(const BoardView& view, int i, Counts counts) {
  for (int j = 0; j < i; ++j)
    if (counts(view.tiles[j]) && view.tiles[j].picture == view.tiles[i].picture) return false;
  return true;
}

// The picture of the set under way and how many of it are chosen; the most chosen picture if
// an explosion has left the highlight on a tile of another one (the first in name order among
// pictures as chosen).
std::optional<std::pair<std::string, int>> SetUnderWay(const BoardView& view) {
  auto chosen = [](const SeenTile& tile) { return tile.chosen; };
  int most = -1, mostCount = 0;
  for (int i = 0; i < static_cast<int>(view.tiles.size()); ++i) {
    if (!view.tiles[i].chosen || !FirstOfPicture(view, i, chosen)) continue;
    int count = 0;
    for (const SeenTile& tile : view.tiles)
      if (tile.chosen && tile.picture == view.tiles[i].picture) ++count;
    if (most < 0 || count > mostCount || (count == mostCount && view.tiles[i].picture < view.tiles[most].picture)) {
      most = i;
      mostCount = count;
    }
  }
  if (most < 0) return std::nullopt;
  return std::pair{view.tiles[most].picture, mostCount};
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
  if (auto underWay = SetUnderWay(view)) {
    const auto& [picture, chosen] = *underWay;
    FreeTiles free = FreeTilesOf(view, picture);
    if (free.count > 0 && free.count >= kSetSize - chosen) return free.highest[0];
  }
  // Among sets as good, the picture first in name order.
  auto unchosen = [](const SeenTile& tile) { return !tile.chosen; };
  std::optional<Candidate> best;
  const std::string* bestPicture = nullptr;
  for (int i = 0; i < static_cast<int>(view.tiles.size()); ++i) {
    if (view.tiles[i].chosen || !FirstOfPicture(view, i, unchosen)) continue;
    const std::string& picture = view.tiles[i].picture;
    FreeTiles free = FreeTilesOf(view, picture);
    if (free.count < kSetSize) continue;
    Candidate c;
    c.firstTile = free.highest[0];
    c.lowestY = view.tiles[free.highest[kSetSize - 1]].at.y;
    if (plansAhead) c.tier = view.tiles[c.firstTile].special ? 2 : CountsForTarget(view, picture) ? 1 : 0;
    if (!best || Better(c, *best) || (!Better(*best, c) && picture < *bestPicture)) {
      best = c;
      bestPicture = &picture;
    }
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
