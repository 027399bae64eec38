/*
 * Sets a component field from JSON through the same registered parser that templates use. The
 * field is looked up by name on the component's type, the value is parsed with a reader that
 * refuses resources, and the result is applied to the component.
 */
#include "field_setter.h"

#include "platform/scene/component.h"
#include "platform/scene/component_fields.h"
#include "platform/scene/component_registry.h"

namespace {

class ValueReader : public FieldReader {
 public:
  [[noreturn]] void Fail(const std::string& message) const override { throw TemplateError(message); }
  std::shared_ptr<Sprite> ReadSprite(const std::string&) override { throw TemplateError("no sprites here"); }
  std::shared_ptr<Texture> ReadTexture(const std::string&) override { throw TemplateError("no textures here"); }
  std::shared_ptr<const Template> ReadTemplate(const std::string&) override {
    throw TemplateError("no templates here");
  }
  std::shared_ptr<const SkeletonData> ReadSkeleton(const std::string&) override {
    throw TemplateError("no animation files here");
  }
  int ReadNodePath(const std::string&, const std::function<bool(const ComponentType&)>&, std::string_view) override {
    throw TemplateError("no node paths here");
  }
  // No path is tracked, so error messages carry the bare text.
  void PushPath(const std::string&) override {}
  void PopPath() override {}
};

class NoNodes : public CloneContext {
 public:
  // There is no node tree here, so every index resolves to null.
  SceneObject* node(int) const override { return nullptr; }
};

}  // namespace

void SetField(Component& component, const std::string& field, const nlohmann::json& value) {
  const FieldInfo* info = component.type()->FindField(field);
  if (!info) throw TemplateError(component.type()->name + " has no field " + field);
  ValueReader reader;
  // Parsing returns a setter, which is called at once while the reader still exists. A bad value
  // throws from the reader.
  info->parse(value, reader)(component, NoNodes());
}
