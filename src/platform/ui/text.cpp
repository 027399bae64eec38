/*
 * Turns a label's string into textured quads, using layouts that TextCache makes at the pixel size
 * the text has in the window. BuildMeshes works out that size from the font size and the world
 * scale, gets a layout from CurrentLayout, places it in the rectangle and emits one quad per glyph
 * entry. CurrentLayout keeps its last result in Drawn, which const methods may change, and decides
 * between reusing it and laying out again. The preferred sizes leave that held layout alone and
 * measure afresh on each call.
 */
#include "platform/ui/text.h"

#include <cmath>

#include "platform/render/text_cache.h"
#include "platform/scene/component_fields.h"
#include "platform/scene/engine.h"
#include "platform/scene/time.h"

namespace {
// Frames a new scale must hold before the text is rendered again at it.
constexpr int kSettleFrames = 3;
}  // namespace

// What the held layout was made from, and the scale change waiting to settle.
struct Text::Drawn {
  TextCache::Layout layout;
  // False until the first Lay, so the default values below never pass for a real layout.
  bool laid = false;
  std::string text, font;
  int fontSize = 0, pixelSize = 0;
  float wrapWidth = 0, lineSpacing = 0;
  int column = 0;
  // The size being waited for, the frame it was first asked for and the frame it was last asked
  // for.
  int pendingSize = 0, pendingSince = 0, pendingLast = 0;

  // The wrap width is compared in local units, so a change of scale alone is not new content. Only
  // the alignment's column counts, because the row is applied later, in BuildMeshes.
  bool SameContent(const Text& t, float wrap) const {
    return laid && text == t.text && font == t.font && fontSize == t.fontSize && wrapWidth == wrap &&
           lineSpacing == t.lineSpacing && column == AlignmentColumn(t.alignment);
  }
  // Size 40 first asked for on frame 100 gets false on 100, 101 and 102 and true on 103. Another
  // size, or a frame in which nobody asked, starts the count again.
  bool Settled(int size) {
    int frame = Time::frameCount;
    if (pendingSize != size || frame - pendingLast > 1) {
      pendingSize = size;
      pendingSince = frame;
    }
    pendingLast = frame;
    return frame - pendingSince >= kSettleFrames;
  }
};

// The constructor and destructor are defined here because unique_ptr needs the complete Drawn to
// delete it.
Text::Text() = default;

Text::~Text() = default;

// The determinant is an area scale, so its root is the mean scale of both axes: 2 by 2 gives 2.
// The absolute value keeps mirrored text valid.
float Text::PixelsPerUnit() const { return std::sqrt(std::abs(transform().worldMatrix().determinant())); }

const TextCache::Layout* Text::CurrentLayout(int pixelSize, float wrapWidth, float pixelsPerUnit, int& laidSize) const {
  if (!drawn_) drawn_ = std::make_unique<Drawn>();
  Drawn& d = *drawn_;
  bool same = d.SameContent(*this, wrapWidth);
  // New content skips the wait and is laid out at once; only a pure size change has to settle.
  if (same && (d.pixelSize == pixelSize || !d.Settled(pixelSize))) {
    laidSize = d.pixelSize;
    return d.layout.atlas ? &d.layout : nullptr;
  }
  TextCache::Request request{
      .text = text,
      .font = font,
      .pixelSize = pixelSize,
      .wrapWidth = wrapWidth > 0 ? std::max(1, int(std::floor(wrapWidth * pixelsPerUnit + 0.01f))) : 0,
      .lineSpacing = lineSpacing,
      .align = TextCache::LineAlign(AlignmentColumn(alignment)),
  };
  sceneObject().engine().service<TextCache>().Lay(request, d.layout);
  // Whatever affects the layout must be recorded here and compared in SameContent, or a change of
  // it would keep the old layout on screen.
  d.laid = true;
  d.text = text;
  d.font = font;
  d.fontSize = fontSize;
  d.pixelSize = pixelSize;
  d.wrapWidth = wrapWidth;
  d.lineSpacing = lineSpacing;
  d.column = AlignmentColumn(alignment);
  // Pixel sizes are at least 1, so 0 matches none and the next change starts a fresh count.
  d.pendingSize = 0;
  laidSize = pixelSize;
  return d.layout.atlas ? &d.layout : nullptr;
}

void Text::BuildMeshes(MeshBuilder& out) const {
  if (text.empty() || fontSize <= 0) return;
  Affine world = transform().worldMatrix();
  float ppu = std::sqrt(std::abs(world.determinant()));
  // Text scaled to almost nothing is skipped, which also keeps the division by ppu below in range.
  if (ppu < 1e-4f) return;
  Rect r = transform().rect();
  int pixelSize = std::max(1, int(std::lround(static_cast<float>(fontSize) * ppu)));
  float wrap = horizontalOverflow == HorizontalOverflow::Wrap ? r.width : 0;
  int laidSize = 0;
  const TextCache::Layout* layout = CurrentLayout(pixelSize, wrap, ppu, laidSize);
  if (!layout) return;

  // At its own size a layout pixel is a window pixel; a stale one is stretched to the em size.
  float unitsPerPixel = laidSize == pixelSize ? 1 / ppu : float(fontSize) / static_cast<float>(laidSize);
  // Font size 24 laid at 36 pixels but now due at 48 gives 24/36 units per pixel, so a 90 pixel
  // wide layout covers 60 units.
  Vec2 size = Vec2{float(layout->width), float(layout->height)} * unitsPerPixel;
  int column = AlignmentColumn(alignment), row = AlignmentRow(alignment);
  Vec2 at{column == 0   ? r.x
          : column == 1 ? r.x + (r.width - size.x) / 2
                        : r.x + r.width - size.x,
          row == 0   ? r.y + r.height - size.y
          : row == 1 ? r.y + (r.height - size.y) / 2
                     : r.y};
  // Unrotated text starts on a whole pixel, so that its glyphs are copied, not resampled.
  if (world.b == 0 && world.c == 0) {
    Vec2 p = world.Apply(at);
    at = world.Inverse().Apply({std::round(p.x), std::round(p.y)});
  }
  const GlyphAtlas& atlas = *layout->atlas;
  const Vec2 atlasSize = atlas.naturalSize();
  for (const TextCache::Layout::Quad& q : layout->quads) {
    // Layout rows count down from the top while the rectangle's y grows upwards, hence the flip.
    // In a block 40 high, a quad at y 0 with height 10 has its bottom edge at 30.
    Rect place{at.x + float(q.x) * unitsPerPixel, at.y + size.y - float(q.y + q.sh) * unitsPerPixel,
               float(q.sw) * unitsPerPixel, float(q.sh) * unitsPerPixel};
    Rect uv{float(q.sx) / atlasSize.x, 1 - float(q.sy + q.sh) / atlasSize.y, float(q.sw) / atlasSize.x,
            float(q.sh) / atlasSize.y};
    out.Begin(&atlas).AddQuad(place, color, uv);
  }
}

float Text::preferredWidth() const {
  if (text.empty()) return 0;
  float ppu = PixelsPerUnit();
  // A label scaled to nothing still reports a size, measured as if at scale 1.
  if (ppu < 1e-4f) ppu = 1;
  int pixelSize = std::max(1, int(std::lround(static_cast<float>(fontSize) * ppu)));
  TextCache::Request request{.text = text, .font = font, .pixelSize = pixelSize, .lineSpacing = lineSpacing};
  return sceneObject().engine().service<TextCache>().Measure(request).x / ppu;
}

float Text::preferredHeight() const {
  if (text.empty()) return 0;
  float ppu = PixelsPerUnit();
  if (ppu < 1e-4f) ppu = 1;
  int pixelSize = std::max(1, int(std::lround(static_cast<float>(fontSize) * ppu)));
  bool wraps = horizontalOverflow == HorizontalOverflow::Wrap;
  // The wrap width is rounded as in CurrentLayout; the 0.01 keeps a product such as 99.995 from
  // losing a whole pixel.
  TextCache::Request request{
      .text = text,
      .font = font,
      .pixelSize = pixelSize,
      .wrapWidth = wraps ? std::max(1, int(std::floor(transform().rect().width * ppu + 0.01f))) : 0,
      .lineSpacing = lineSpacing,
      .align = TextCache::LineAlign(AlignmentColumn(alignment)),
  };
  return sceneObject().engine().service<TextCache>().Measure(request).y / ppu;
}

static const auto registered = ComponentRegistry::Define<Text>("Text")
                                   .field("color", &Text::color)
                                   .field("raycastTarget", &Text::raycastTarget)
                                   .field("text", &Text::text)
                                   .field("font", &Text::font)
                                   .field("fontSize", &Text::fontSize)
                                   .field("alignment", &Text::alignment)
                                   .field("horizontalOverflow", &Text::horizontalOverflow)
                                   .field("lineSpacing", &Text::lineSpacing);
