#include "platform/ui/layout_service.h"

#include <algorithm>

#include "platform/scene/engine.h"
#include "platform/ui/content_size_fit.h"
#include "platform/ui/grid_layout.h"

namespace {
int DepthOf(const SceneObject& object) {
  int depth = 0;
  for (const SceneObject* p = object.parent(); p; p = p->parent()) ++depth;
  return depth;
}

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
}  // namespace

LayoutService::LayoutService(Engine&) {}

void LayoutService::Add(GridLayout* grid) { AddOnce(grids_, grid); }
void LayoutService::Remove(GridLayout* grid) { std::erase(grids_, grid); }
void LayoutService::Add(ContentSizeFit* fit) { AddOnce(fits_, fit); }
void LayoutService::Remove(ContentSizeFit* fit) { std::erase(fits_, fit); }

void LayoutService::RunStage(FrameStage stage) {
  if (stage == FrameStage::Layout) LayoutNow();
}

void LayoutService::LayoutNow() {
  // Depths are read every pass because objects may have moved to other parents; the lists are
  // short (one entry per grid), so sorting them each frame costs next to nothing.
  order_.clear();
  for (ContentSizeFit* f : fits_)
    order_.push_back({DepthOf(f->sceneObject()), static_cast<int>(order_.size()), nullptr, f});
  for (GridLayout* g : grids_)
    order_.push_back({DepthOf(g->sceneObject()), static_cast<int>(order_.size()), g, nullptr});
  // Fits were listed first, so at one depth they run before the grids.
  std::sort(order_.begin(), order_.end(), [](const Entry& a, const Entry& b) {
    return a.depth != b.depth ? a.depth < b.depth : a.listed < b.listed;
  });
  for (const Entry& e : order_) {
    if (e.fit) e.fit->Fit();
    else e.grid->LayoutIfChanged();
  }
}
