#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.h"

class FieldReader;
class CloneContext;
class SceneObject;

// A copy of a live object being made (Engine::CopyObject), for fields that refer to objects: an
// object or component of the copied tree maps to its copy, anything else to itself.
class CopyContext {
 public:
  virtual ~CopyContext() = default;
  virtual SceneObject* object(SceneObject* original) const = 0;
  virtual Component* component(Component* original) const = 0;
};

// What a template does with one serialized field: parse its JSON value once at load (throwing
// TemplateError on a bad value), giving a setter that runs on every clone. `copy` sets the field
// of a copy of a live component from the original's.
using FieldSetter = std::function<void(Component&, const CloneContext&)>;
struct FieldInfo {
  std::string name;
  std::function<FieldSetter(const nlohmann::json& value, FieldReader& reader)> parse;
  std::function<void(const Component& original, Component& copy, const CopyContext& context)> copy;
};

// The registered facts about one component type: its name in templates, how to make one, its
// execution order, its serialized fields and its operations callable by name.
struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  int executionOrder = 0;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::unordered_map<std::string, std::function<void(Component&)>> operations;

  const FieldInfo* FindField(std::string_view field) const;
  // A spare instance, never attached, for checking what a reference field may point at.
  const Component& sample() const;
  template <class T>
  bool Is() const {
    return dynamic_cast<const T*>(&sample()) != nullptr;
  }

 private:
  mutable std::unique_ptr<Component> sample_;
};

// Fluent registration of a type, used once per type in its source file:
//   static const auto registered = ComponentRegistry::Define<Image>("Image").field("color", &Image::color);
// field() is defined in component_fields.h; include it where fields are registered.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}
  TypeBuilder& order(int executionOrder) {
    type_.executionOrder = executionOrder;
    return *this;
  }
  TypeBuilder& op(std::string name, void (T::*operation)()) {
    type_.operations[std::move(name)] = [operation](Component& c) { (static_cast<T&>(c).*operation)(); };
    return *this;
  }
  // `member` may belong to a base class of T (a graphic's colour).
  template <class F, class C>
  TypeBuilder& field(std::string name, F C::*member);
  ComponentType& type() { return type_; }

 private:
  ComponentType& type_;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& instance();

  template <class T>
  static TypeBuilder<T> Define(std::string name) {
    ComponentType& t = instance().Add(std::move(name), typeid(T));
    t.create = [] { return std::unique_ptr<Component>(new T()); };
    return TypeBuilder<T>(t);
  }
  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;

 private:
  ComponentType& Add(std::string name, std::type_index type);
  std::unordered_map<std::string, std::unique_ptr<ComponentType>> byName_;
  std::unordered_map<std::type_index, ComponentType*> byType_;
};
