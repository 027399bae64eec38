/*
 * Makes TemplateProbe known to the component registry under its name, so that template JSON can
 * create one and fill its fields, and records what the probe sees at Awake.
 */
#include "platform/template_probe.h"

#include "platform/scene/component_fields.h"

void TemplateProbe::Awake() {
  ++awakeCount;
  targetSetAtAwake = target.get() != nullptr;
}

// Runs during static initialisation, so no test has to register the type. awakeCount and
// targetSetAtAwake are left out, so neither a template nor a copy can set them.
static const auto registered = ComponentRegistry::Define<TemplateProbe>("TemplateProbe")
                                   .field("target", &TemplateProbe::target)
                                   .field("graphic", &TemplateProbe::graphic)
                                   .field("targets", &TemplateProbe::targets)
                                   .field("sprite", &TemplateProbe::sprite)
                                   .field("sprites", &TemplateProbe::sprites)
                                   .field("spawn", &TemplateProbe::spawn)
                                   .field("count", &TemplateProbe::count);
