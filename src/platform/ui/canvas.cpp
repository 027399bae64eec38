/*
 * Reads x alone, as CanvasScaler gives x and y the same scale.
 */
#include "platform/ui/canvas.h"

#include "platform/scene/component_fields.h"

float Canvas::scaleFactor() const { return transform().localScale.x; }

static const auto registered = ComponentRegistry::Define<Canvas>("Canvas");
