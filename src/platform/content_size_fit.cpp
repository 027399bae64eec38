/*
 * Resizes an object's rectangle to the content size of an active GridLayout on the same object.
 * The component is on LayoutService's list only while it is enabled.
 */
#include "platform/content_size_fit.h"

#include "platform/component_fields.h"
#include "platform/grid_layout.h"
#include "platform/engine.h"
#include "platform/layout_service.h"

void ContentSizeFit::OnEnable() { sceneObject().engine().service<LayoutService>().Add(this); }

void ContentSizeFit::OnDisable() {
  // The lookup may give null, and then there is no list to leave.
  if (auto* layouts = sceneObject().engine().findService<LayoutService>()) layouts->Remove(this);
}

void ContentSizeFit::Fit() {
  const GridLayout* grid = GetComponent<GridLayout>();
  if (!grid || !grid->isActiveAndEnabled()) return;
  Vec2 content = grid->contentSize();
  RectTransform& t = transform();
  Vec2 size = t.size();
  // The exact comparison skips the setter when the size already matches; axis 0 is width, 1 is
  // height.
  if (fitWidth && size.x != content.x) t.SetSizeWithCurrentAnchors(0, content.x);
  if (fitHeight && size.y != content.y) t.SetSizeWithCurrentAnchors(1, content.y);
}

static const auto registered = ComponentRegistry::Define<ContentSizeFit>("ContentSizeFit")
                                   .field("fitWidth", &ContentSizeFit::fitWidth)
                                   .field("fitHeight", &ContentSizeFit::fitHeight);
