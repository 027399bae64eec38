/*
 * Registers RectClip with the component registry by name, without listing fields.
 */
#include "platform/rect_clip.h"

#include "platform/component_fields.h"

static const auto registered = ComponentRegistry::Define<RectClip>("RectClip");
