#pragma once
#include <vector>

#include "platform/ui/draw_list.h"

// Where on the window a frame's draw list paints other pixels than the one the window holds, as
// a few rectangles. The two lists are matched command for command as a longest run in common
// (what both paint in the same order); every pixel that a command left unmatched in either list
// may touch is changed, and no other can be: outside those, the same commands cover a pixel in
// the same order in both. Kept from frame to frame, it allocates nothing once it has grown.
class ChangedArea {
 public:
  using Rect = DrawList::Clip;  // window pixels, y down, exclusive ends

  // Takes at once the room the largest comparison needs, so no frame allocates.
  ChangedArea();

  // Finds what differs between `before`, on the window, and `after`, where what is drawn from
  // a `fresh` texture (made or written since `before` was painted) is always changed. False
  // when it cannot tell in few enough steps, or the lists differ in size or background: then
  // all of it changed.
  bool Compare(const DrawList& before, const DrawList& after, const std::vector<SDL_Texture*>& fresh = {});

  // The changed rectangles, none overlapping another; empty when the lists paint the same.
  const std::vector<Rect>& rects() const { return rects_; }
  // Their pixels, a share of the window's.
  float share() const { return share_; }

  // The pixels a command may touch, its clip and the window's edges included; empty (x1 <= x0)
  // when none.
  static Rect Touched(const DrawList& list, const DrawList::Command& command);
  // Whether two commands of two lists paint the same pixels, their triangles included.
  static bool Same(const DrawList& a, const DrawList::Command& ca, const DrawList& b, const DrawList::Command& cb);

 private:
  void Add(Rect r);

  std::vector<Rect> rects_;
  float share_ = 0;
  // The furthest reach of each diagonal, for every number of edits tried, to walk back through.
  std::vector<int> reach_, trace_;
};
