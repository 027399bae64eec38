#pragma once

// The window's drawable size in pixels, as game code reads it. The application sets it when the
// window opens and whenever it is resized; without a window it keeps the portrait reference size.
class Screen {
 public:
  static inline int width = 720;
  static inline int height = 1280;

  // Sizes below one pixel are taken as one, so that nothing divides by zero.
  static void SetSize(int width, int height);
};
