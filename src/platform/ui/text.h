#pragma once
#include <memory>
#include <string>

#include "platform/render/text_cache.h"
#include "platform/ui/alignment.h"
#include "platform/ui/graphic.h"

// A label: text laid out in the rectangle in one font, size and colour, drawn as glyphs of the
// glyph atlas of its font at the pixel size it is drawn at, so it stays sharp on any window;
// while its scale is animating it keeps drawing the layout it has, stretched, and lays out
// afresh at the new size once the scale holds still. A new text is laid out into memory the
// label keeps, so a score or a timer that changes every frame allocates nothing.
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
  // The layout to draw at `pixelSize` and the pixel size it was made for; it may be a stale one
  // while the scale is changing. Null when there is nothing to draw.
  const TextCache::Layout* CurrentLayout(int pixelSize, float wrapWidth, float pixelsPerUnit, int& laidSize) const;
  float PixelsPerUnit() const;

  mutable std::unique_ptr<Drawn> drawn_;
};
