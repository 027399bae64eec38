#pragma once
#include <memory>
#include <vector>

#include "core/g_timer.h"

struct ClearedSet;
class TileController;

// The player's current choices and the matching rule: tapped tiles are collected in order, a
// choice of another picture drops the earlier ones, and three of one picture are cleared for
// 100 points. Three chosen specials fly into the last one chosen, which then explodes.
class LevelController {
 public:
  LevelController();
  ~LevelController();

  std::vector<TileController*> chooseTiles;  // oldest first
  int clickTimes = 0;                        // every choice of this battle, dropped ones included

  // A tile has just been chosen (it has tagged itself already).
  void addChooseTile(TileController* tile);
  // Forgets the choices without unchoosing them: the board is being swept.
  void clearChooseTiles() { chooseTiles.clear(); }
  // The board is being swept: what the player has set going finishes now rather than on the board
  // that follows. Gliding specials meet and the blasts still to come go off at once.
  void finishSpecialsNow();
  // The picture of the newest cleared set whose stars have not been counted yet; -1 when none.
  int pendingSetNumber() const;

  // The cells an explosion at cell `n` hits, in the order it hits them, on a board of `cells`
  // cells `columns` wide.
  static std::vector<int> AreaCells(int n, int columns, int cells);
  static std::vector<int> CrossCells(int n, int columns, int cells);

 private:
  void checkCanRemove();
  void SpecialFlyAndRemove(const std::vector<TileController*>& tiles, const std::shared_ptr<ClearedSet>& set);
  void explodeWhenDue(TileController* tile);
  void HandleExplode(TileController* tile);
  void AreaExplode(int tileNumber);
  void CrossExplode(int tileNumber);
  void hit(const std::vector<int>& cells);

  std::weak_ptr<ClearedSet> lastSet_;
  // Specials on their way to the last one chosen, and the last ones waiting to go off.
  std::vector<TileController*> gliding_;
  struct PendingBlast {
    TileController* tile;
    GTimer::tickAction call;
  };
  std::vector<PendingBlast> blasts_;
};
