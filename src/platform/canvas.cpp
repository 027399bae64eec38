/*
 * Takes a canvas's scale factor from its local x scale alone.
 */
#include "platform/canvas.h"

#include "platform/component_fields.h"

float Canvas::scaleFactor() const { return transform().localScale.x; }

static const auto registered = ComponentRegistry::Define<Canvas>("Canvas");
