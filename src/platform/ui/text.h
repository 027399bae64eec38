#pragma once
#include <memory>
#include <string>

#include "platform/ui/alignment.h"
#include "platform/ui/graphic.h"

class TextBitmap;

// A label: text laid out in the rectangle in one font, size and colour. It is rendered at the
// pixel size it is drawn at, so it stays sharp on any window; while its scale is animating it
// keeps drawing the bitmap it has, stretched, and renders afresh once the scale holds still.
class Text : public Graphic {
 public:
  using Alignment = ::Alignment;
  enum class HorizontalOverflow { Wrap = 0, Overflow = 1 };

  Text();
  ~Text() override;

  std::string text;
  // A resource path; characters it lacks come from the fallback fonts.
  std::string font = "fonts/DejaVuSans";
  int fontSize = 24;  // the em size in canvas units
  Alignment alignment = Alignment::UpperLeft;
  // Wrap breaks lines within the rectangle's width; Overflow keeps each paragraph on one line.
  // Lines that do not fit the height run over it.
  HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
  float lineSpacing = 1;  // times the font's line height

  void BuildMeshes(MeshBuilder& out) const override;
  // The laid-out size in local units: the width with one line per paragraph, and the height
  // as wrapped in the current width. Zero for an empty text.
  float preferredWidth() const;
  float preferredHeight() const;

 private:
  struct Drawn;
  // The bitmap to draw at `pixelSize` and the pixel size it was rendered at; it may be a stale
  // one while the scale is changing.
  const TextBitmap* CurrentBitmap(int pixelSize, float wrapWidth, float pixelsPerUnit, int& renderedSize) const;
  float PixelsPerUnit() const;

  mutable std::unique_ptr<Drawn> drawn_;
};
