/*
 * Registers the empty HomeScene component by name, with no fields.
 */
#include "ui/home_scene.h"

#include "platform/scene/component_registry.h"

static const auto registered = ComponentRegistry::Define<HomeScene>("HomeScene");
