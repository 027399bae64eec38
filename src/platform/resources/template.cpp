#include "platform/resources/template.h"

#include "platform/scene/component_fields.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace {
// The objects of the clone being made, seen from one component's setters: a component that came
// from a nested template counts its node numbers from where that template starts.
class CloneNodes final : public CloneContext {
 public:
  explicit CloneNodes(const std::vector<SceneObject*>& made) : made_(made) {}
  SceneObject* node(int index) const override { return made_[base + index]; }
  int base = 0;

 private:
  const std::vector<SceneObject*>& made_;
};
}  // namespace

SceneObject* Template::Instantiate(Engine& engine, SceneObject* parent) const {
  std::vector<SceneObject*> roots;
  Build(engine, parent, true, roots);
  return roots.empty() ? nullptr : roots.front();
}

std::vector<SceneObject*> Template::InstantiateRoots(Engine& engine, SceneObject* parent) const {
  std::vector<SceneObject*> roots;
  Build(engine, parent, false, roots);
  return roots;
}

void Template::Build(Engine& engine, SceneObject* parent, bool firstRootOnly, std::vector<SceneObject*>& roots) const {
  std::size_t count = nodes_.size();
  if (firstRootOnly && count > 0) {
    count = 1;
    while (count < nodes_.size() && nodes_[count].parent >= 0) ++count;
  }
  std::vector<SceneObject*> made(count);

  engine.SuspendAwake();
  // Every object and component exists before any field is set, so that a reference may point
  // forward in the tree.
  for (std::size_t i = 0; i < count; ++i) {
    const Node& n = nodes_[i];
    SceneObject* object = engine.CreateObject(n.name, n.parent < 0 ? parent : made[n.parent]);
    static_cast<RectValues&>(object->transform) = n.placement;
    if (!n.active) object->SetActive(false);
    for (int k = 0; k < n.componentCount; ++k) object->AddComponent(components_[n.firstComponent + k].type->create());
    made[i] = object;
    if (n.parent < 0) roots.push_back(object);
  }
  CloneNodes context(made);
  for (std::size_t i = 0; i < count; ++i) {
    const Node& n = nodes_[i];
    const auto& components = made[i]->components();
    for (int k = 0; k < n.componentCount; ++k) {
      const ComponentEntry& e = components_[n.firstComponent + k];
      Component& c = *components[k];
      context.base = e.nodeBase;
      for (int s = 0; s < e.setterCount; ++s) setters_[e.firstSetter + s](c, context);
      if (!e.enabled) c.SetEnabled(false);
    }
  }

  // Awake runs root by root once everything is set; the engine wakes one subtree per resume.
  for (std::size_t r = 0; r < roots.size(); ++r) {
    if (r > 0) engine.SuspendAwake();
    engine.ResumeAwake(roots[r]);
  }
  if (roots.empty()) engine.ResumeAwake(nullptr);
}
