/*
 * Registers the clip marker as a component without fields here.
 */
#include "platform/ui/rect_clip.h"

#include "platform/scene/component_fields.h"

static const auto registered = ComponentRegistry::Define<RectClip>("RectClip");
