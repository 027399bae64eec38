#include "ui/home_scene.h"

#include "platform/component_registry.h"

static const auto registered = ComponentRegistry::Define<HomeScene>("HomeScene");
