#pragma once
#include "platform/scene/component.h"

// Sizes its object's rect to hold what the grid layout on the same object lays out: the padding,
// the cells and the spacing between them, across (all the columns) and/or down (the rows the
// children fill). The rect grows and shrinks about its pivot, so a pivot at the top grows a list
// downward. Runs in the layout stage just before the grid lays out; without an enabled grid
// layout on its object it leaves the size alone.
class ContentSizeFit : public Component {
 public:
  bool fitWidth = false;
  bool fitHeight = true;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class LayoutService;
  void Fit();
};
