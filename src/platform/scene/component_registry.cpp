/*
 * Keeps the registered component types, found by template name or by C++ type. byName_ owns the
 * entries and byType_ only points at them.
 */
#include "platform/scene/component_registry.h"

#include <stdexcept>

const FieldInfo* ComponentType::FindField(std::string_view field) const {
  for (const FieldInfo& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

const Component& ComponentType::sample() const {
  // Made on first use and then kept, because Define sets `create` only after Add has returned.
  if (!sample_) sample_ = create();
  return *sample_;
}

ComponentRegistry& ComponentRegistry::instance() {
  // Built on the first call, so static registrations in other source files work in whatever order
  // they run.
  static ComponentRegistry registry;
  return registry;
}

ComponentType& ComponentRegistry::Add(std::string name, std::type_index type) {
  if (byName_.count(name)) throw std::logic_error("component type registered twice: " + name);
  auto t = std::make_unique<ComponentType>();
  t->name = name;
  t->type = type;
  // The entry stays put on the heap when its pointer moves into the map, so this reference remains
  // valid.
  ComponentType& ref = *t;
  byType_[type] = &ref;
  byName_[std::move(name)] = std::move(t);
  return ref;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}
