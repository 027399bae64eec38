/*
 * Stores the window size, with each side at least 1: 0 by 600 becomes 1 by 600.
 */
#include "platform/scene/screen.h"

#include <algorithm>

void Screen::SetSize(int w, int h) {
  width = std::max(w, 1);
  height = std::max(h, 1);
}
