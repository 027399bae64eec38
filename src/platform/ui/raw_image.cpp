/*
 * Draws one textured quad over the rectangle, and can resize that rectangle to the texture's
 * natural size.
 */
#include "platform/ui/raw_image.h"

#include <cmath>

#include "platform/render/texture.h"
#include "platform/scene/component_fields.h"

void RawImage::BuildMeshes(MeshBuilder& out) const {
  out.Begin(texture.get()).AddQuad(transform().rect(), color, uvRect);
}

void RawImage::SetNativeSize() {
  if (!texture) return;
  RectTransform& t = transform();
  t.anchorMax = t.anchorMin;
  Vec2 natural = texture->naturalSize();
  // Absolute values keep a mirrored uvRect from giving a negative size: a width of -0.5 on a
  // 200-wide texture gives 100.
  t.sizeDelta = {natural.x * std::abs(uvRect.width), natural.y * std::abs(uvRect.height)};
}

static const auto registered = ComponentRegistry::Define<RawImage>("RawImage")
                                   .field("color", &RawImage::color)
                                   .field("raycastTarget", &RawImage::raycastTarget)
                                   .field("texture", &RawImage::texture)
                                   .field("uvRect", &RawImage::uvRect);
