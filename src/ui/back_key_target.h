#pragma once

// A panel that answers the back key (Escape, a phone's back button) while it is the topmost
// panel on the canvas. Panels are components that also derive from this.
class BackKeyTarget {
 public:
  virtual ~BackKeyTarget() = default;
  // What the back key does on this panel; false when it does nothing here, so that the key
  // goes on to the panel beneath.
  virtual bool OnBackKey() = 0;
};
