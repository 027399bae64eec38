#pragma once
#include <vector>

#include "platform/scene/engine_service.h"

class ContentSizeFit;
class Engine;
class GridLayout;

// Runs the enabled grid layouts and content size fits at the layout stage, parents before their
// children, and on one object the fit before the grid, so that every rect is final before
// anything inside it is placed. Layouts join while enabled and leave when switched off.
class LayoutService : public EngineService {
 public:
  explicit LayoutService(Engine& engine);

  void Add(GridLayout* grid);
  void Remove(GridLayout* grid);
  void Add(ContentSizeFit* fit);
  void Remove(ContentSizeFit* fit);

  // One layout pass now, for code that needs the positions before the frame's layout stage.
  void LayoutNow();

  void RunStage(FrameStage stage) override;

 private:
  struct Entry {
    int depth;
    int listed;
    GridLayout* grid;
    ContentSizeFit* fit;
  };

  std::vector<GridLayout*> grids_;
  std::vector<ContentSizeFit*> fits_;
  std::vector<Entry> order_;
};
