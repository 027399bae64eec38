#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/render/sprite.h"
#include "platform/scene/component_fields.h"

namespace {
constexpr float kPi = 3.14159265358979f;

Vec2 AtUv(const Rect& r, Vec2 uv) { return {r.x + uv.x * r.width, r.y + uv.y * r.height}; }

// A part of the picture given in texture coordinates, drawn where that part falls in `r`.
void AddPart(Mesh& mesh, const Rect& r, Rect uv, Color color) {
  // The same coordinates give both the corners and the texture area, which keeps the visible part
  // where it sits in the full picture.
  Vec2 lo = AtUv(r, uv.min()), hi = AtUv(r, uv.max());
  mesh.AddQuad({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, color, uv);
}

// A fan from the centre that sweeps `amount` of a full turn, starting at the middle of the edge
// named by `origin`. Angles are measured in texture space, so a square ring fills evenly and the
// corners are reached at one eighth, three eighths and so on of the sweep.
void AddRadial(Mesh& mesh, const Rect& r, float amount, int origin, bool clockwise, Color color) {
  static constexpr float kStartDegrees[] = {-90, 0, 90, 180};
  float start = kStartDegrees[std::clamp(origin, 0, 3)];
  float direction = clockwise ? -1.f : 1.f;
  auto edgeAt = [&](float sweep) {
    float rad = (start + direction * sweep * 360.f) * kPi / 180.f;
    float cs = std::cos(rad), sn = std::sin(rad);
    // Stretches the direction until its larger component is 0.5, which lands on the edge of the
    // unit square: at 45 degrees the point is (1, 1). Sine and cosine are never both zero, so the
    // division holds.
    float reach = 0.5f / std::max(std::abs(cs), std::abs(sn));
    Vec2 uv{0.5f + cs * reach, 0.5f + sn * reach};
    return mesh.AddVertex(AtUv(r, uv), color, uv);
  };
  int centre = mesh.AddVertex(AtUv(r, {0.5f, 0.5f}), color, {0.5f, 0.5f});
  int previous = edgeAt(0);
  // Each corner passed needs its own vertex, or a triangle would cut across it. An amount of 0.5
  // passes 0.125 and 0.375 and so makes three triangles; an amount exactly on a corner leaves that
  // vertex to the last triangle.
  for (float corner : {0.125f, 0.375f, 0.625f, 0.875f}) {
    if (corner >= amount) break;
    int next = edgeAt(corner);
    mesh.AddTriangle(centre, previous, next);
    previous = next;
  }
  mesh.AddTriangle(centre, previous, edgeAt(amount));
}
}  // namespace

Rect Image::drawRect() const {
  Rect r = transform().rect();
  if (cover && sprite) return coverRect(r);
  if (!preserveAspect || !sprite) return r;
  Vec2 natural = sprite->naturalSize();
  if (natural.x <= 0 || natural.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  float spriteRatio = natural.x / natural.y;
  Vec2 pivot = transform().pivot;
  if (r.width / r.height > spriteRatio) {
    float width = r.height * spriteRatio;
    r.x += (r.width - width) * pivot.x;
    r.width = width;
  } else {
    float height = r.width / spriteRatio;
    r.y += (r.height - height) * pivot.y;
    r.height = height;
  }
  return r;
}

// The whole sprite is drawn, larger than the rectangle where their shapes differ, rather than a
// part of it: the software renderer reads out of bounds when a quad shows part of a texture.
Rect Image::coverRect(Rect r) const {
  Vec2 natural = sprite->naturalSize();
  if (natural.x <= 0 || natural.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  const float spriteRatio = natural.x / natural.y;
  if (r.width / r.height > spriteRatio) {
    const float height = r.width / spriteRatio;
    r.y -= (height - r.height) * coverFocus.y;
    r.height = height;
  } else {
    const float width = r.height * spriteRatio;
    r.x -= (width - r.width) * coverFocus.x;
    r.width = width;
  }
  return r;
}

void Image::BuildMeshes(MeshBuilder& out) const {
  Rect r = drawRect();
  if (type != Type::Filled) {
    out.Begin(sprite.get()).AddQuad(r, color);
    return;
  }
  float amount = std::clamp(fillAmount, 0.f, 1.f);
  // Returns before Begin, so an empty fill adds no mesh at all.
  if (amount <= 0) return;
  Mesh& mesh = out.Begin(sprite.get());
  switch (fillMethod) {
    // Origin 1 keeps the far end: an amount of 0.25 shows 0.75 to 1 across. Any other origin fills
    // from the left.
    case FillMethod::Horizontal: AddPart(mesh, r, {fillOrigin == 1 ? 1 - amount : 0, 0, amount, 1}, color); break;
    case FillMethod::Vertical: AddPart(mesh, r, {0, fillOrigin == 1 ? 1 - amount : 0, 1, amount}, color); break;
    case FillMethod::Radial360: AddRadial(mesh, r, amount, fillOrigin, fillClockwise, color); break;
  }
}

void Image::SetNativeSize() {
  if (!sprite) return;
  RectTransform& t = transform();
  // Brings the anchors together first, because between separate anchors the size delta would be
  // added to the span of the parent they cover.
  t.anchorMax = t.anchorMin;
  t.sizeDelta = sprite->naturalSize();
}

static const auto registered = ComponentRegistry::Define<Image>("Image")
                                   .field("color", &Image::color)
                                   .field("raycastTarget", &Image::raycastTarget)
                                   .field("sprite", &Image::sprite)
                                   .field("preserveAspect", &Image::preserveAspect)
                                   .field("cover", &Image::cover)
                                   .field("coverFocus", &Image::coverFocus)
                                   .field("imageType", &Image::type)
                                   .field("fillMethod", &Image::fillMethod)
                                   .field("fillAmount", &Image::fillAmount)
                                   .field("fillOrigin", &Image::fillOrigin)
                                   .field("fillClockwise", &Image::fillClockwise);
