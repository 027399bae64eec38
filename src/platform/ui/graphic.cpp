/*
 * Draws the plain graphic as one quad without a sprite and accepts pointer hits over its whole
 * rect; subclasses such as Image override what they need.
 */
#include "platform/ui/graphic.h"

#include "platform/scene/component_fields.h"
#include "platform/scene/scene_object.h"

void Graphic::BuildMeshes(MeshBuilder& out) const { out.Begin(nullptr).AddQuad(transform().rect(), color); }

bool Graphic::IsRaycastLocationValid(Vec2) const { return true; }

static const auto registered = ComponentRegistry::Define<Graphic>("Graphic")
                                   .field("color", &Graphic::color)
                                   .field("raycastTarget", &Graphic::raycastTarget);
