/*
 * Sizes a root canvas so that, once scaled, it covers the window exactly. The fit is redone on
 * waking and at every update, so a window resize or a changed setting takes effect without a
 * notice.
 */
#include "platform/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/component_fields.h"
#include "platform/scene/screen.h"

float CanvasScaler::ScaleFor(Vec2 screen, Vec2 reference, Mode mode, float match) {
  // Guards the divisions and logarithms below, and the division by the scale in Refit; a window
  // with no size gives 1.
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  float byWidth = screen.x / reference.x;
  float byHeight = screen.y / reference.y;
  if (mode == Mode::Fit) return std::min(byWidth, byHeight);
  float t = std::clamp(match, 0.f, 1.f);
  // Blending logarithms makes opposite ratios cancel: 2 by width and 0.5 by height at match 0.5
  // give 1, where a plain average would give 1.25.
  return std::exp2(std::lerp(std::log2(byWidth), std::log2(byHeight), t));
}

void CanvasScaler::Refit() {
  // A nested canvas takes its placement from the parent's layout, not from the window.
  if (sceneObject().parent()) return;
  Vec2 screen{float(Screen::width), float(Screen::height)};
  float scale = ScaleFor(screen, referenceResolution, mode, matchWidthOrHeight);
  RectTransform& t = transform();
  t.localScale = {scale, scale, 1};
  t.localRotation = 0;
  t.pivot = {0.5f, 0.5f};
  t.anchorMin = t.anchorMax = {0, 0};
  // Size is in canvas units, position in pixels: a 1920 wide window at scale 2 gives a width of
  // 960 centred at 960.
  t.sizeDelta = screen / scale;
  t.anchoredPosition = screen / 2;
}

void CanvasScaler::Awake() { Refit(); }

void CanvasScaler::Update() { Refit(); }

static const auto registered = ComponentRegistry::Define<CanvasScaler>("CanvasScaler")
                                   .order(-1000)
                                   .field("mode", &CanvasScaler::mode)
                                   .field("referenceResolution", &CanvasScaler::referenceResolution)
                                   .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
