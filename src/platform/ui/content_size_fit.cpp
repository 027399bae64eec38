/*
 * Joins the layout service while enabled; each layout pass then calls Fit before the grid on the
 * same object runs, so the grid places its children in the size set here.
 */
#include "platform/ui/content_size_fit.h"

#include "platform/scene/component_fields.h"
#include "platform/scene/engine.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/layout_service.h"

void ContentSizeFit::OnEnable() { sceneObject().engine().service<LayoutService>().Add(this); }

void ContentSizeFit::OnDisable() {
  if (auto* layouts = sceneObject().engine().findService<LayoutService>()) layouts->Remove(this);
}

void ContentSizeFit::Fit() {
  const GridLayout* grid = GetComponent<GridLayout>();
  if (!grid || !grid->isActiveAndEnabled()) return;
  Vec2 content = grid->contentSize();
  RectTransform& t = transform();
  Vec2 size = t.size();
  // The content size does not depend on the rect, so setting the rect cannot change it again, and
  // once the two are equal nothing is written.
  if (fitWidth && size.x != content.x) t.SetSizeWithCurrentAnchors(0, content.x);
  if (fitHeight && size.y != content.y) t.SetSizeWithCurrentAnchors(1, content.y);
}

static const auto registered = ComponentRegistry::Define<ContentSizeFit>("ContentSizeFit")
                                   .field("fitWidth", &ContentSizeFit::fitWidth)
                                   .field("fitHeight", &ContentSizeFit::fitHeight);
