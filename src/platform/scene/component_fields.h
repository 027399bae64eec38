#pragma once
// Field codecs for templates: how a JSON value becomes a component field. Include this in the
// source files that register fields; it brings in the JSON library, so keep it out of headers.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/vec.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

class SkeletonData;
class Sprite;
class Template;
class Texture;

// A template or scene that cannot be loaded; what() is one line naming the file and JSON path.
class TemplateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a field codec may ask of the template being loaded.
class FieldReader {
 public:
  virtual ~FieldReader() = default;
  // Fails the load with "<file>: <json path of the field>: <message>".
  [[noreturn]] virtual void Fail(const std::string& message) const = 0;
  // A sprite or texture by resource path; fails the load when it names nothing.
  virtual std::shared_ptr<Sprite> ReadSprite(const std::string& path) = 0;
  virtual std::shared_ptr<Texture> ReadTexture(const std::string& path) = 0;
  // An animation file by resource path; fails the load when it names nothing or is broken.
  virtual std::shared_ptr<const SkeletonData> ReadSkeleton(const std::string& path) = 0;
  // Another template by resource path, for fields that spawn clones; fails the load when it
  // names nothing or cannot be loaded itself.
  virtual std::shared_ptr<const Template> ReadTemplate(const std::string& path) = 0;
  // The node at `path` below the template root ("" is the root itself); fails the load when the
  // path names nothing, or when `accepts` is given and no component of the node passes it.
  // `wanted` names the component type in that error line.
  virtual int ReadNodePath(const std::string& path, const std::function<bool(const ComponentType&)>& accepts,
                           std::string_view wanted = {}) = 0;
  // The JSON path that Fail() reports grows by one step while an element is read.
  virtual void PushPath(const std::string& step) = 0;
  virtual void PopPath() = 0;
};

// The clone being made, for fields that refer to its objects.
class CloneContext {
 public:
  virtual ~CloneContext() = default;
  virtual SceneObject* node(int index) const = 0;
};

std::string JsonTypeName(const nlohmann::json& value);

// Bind(value, reader) parses the value once and returns what sets the field on each clone.
template <class F, class Enable = void>
struct FieldCodec;

template <class F>
using FieldBinder = std::function<void(F&, const CloneContext&)>;

template <class F>
FieldBinder<F> ConstantBinder(F value) {
  return [value = std::move(value)](F& field, const CloneContext&) { field = value; };
}

template <>
struct FieldCodec<bool> {
  static FieldBinder<bool> Bind(const nlohmann::json& v, FieldReader& r) {
    if (!v.is_boolean()) r.Fail("expected true or false, got " + JsonTypeName(v));
    return ConstantBinder(v.get<bool>());
  }
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_arithmetic_v<F> && !std::is_same_v<F, bool>>> {
  static FieldBinder<F> Bind(const nlohmann::json& v, FieldReader& r) {
    if constexpr (std::is_integral_v<F>) {
      if (!v.is_number_integer()) r.Fail("expected an integer, got " + JsonTypeName(v));
    } else if (!v.is_number()) {
      r.Fail("expected a number, got " + JsonTypeName(v));
    }
    return ConstantBinder(v.get<F>());
  }
};

// Enumerations are written as their integer values.
template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_enum_v<F>>> {
  static FieldBinder<F> Bind(const nlohmann::json& v, FieldReader& r) {
    if (!v.is_number_integer()) r.Fail("expected an integer, got " + JsonTypeName(v));
    return ConstantBinder(static_cast<F>(v.get<int>()));
  }
};

template <>
struct FieldCodec<std::string> {
  static FieldBinder<std::string> Bind(const nlohmann::json& v, FieldReader& r) {
    if (!v.is_string()) r.Fail("expected a text, got " + JsonTypeName(v));
    return ConstantBinder(v.get<std::string>());
  }
};

// Vectors are arrays of numbers: [x, y] and [x, y, z] (z may be left out).
std::vector<float> ReadNumbers(const nlohmann::json& v, FieldReader& r, std::size_t min, std::size_t max);

template <>
struct FieldCodec<Vec2> {
  static FieldBinder<Vec2> Bind(const nlohmann::json& v, FieldReader& r) {
    auto n = ReadNumbers(v, r, 2, 2);
    return ConstantBinder(Vec2{n[0], n[1]});
  }
};

template <>
struct FieldCodec<Vec3> {
  static FieldBinder<Vec3> Bind(const nlohmann::json& v, FieldReader& r) {
    auto n = ReadNumbers(v, r, 2, 3);
    return ConstantBinder(Vec3{n[0], n[1], n.size() > 2 ? n[2] : 0.f});
  }
};

// Rectangles are [x, y, width, height].
template <>
struct FieldCodec<Rect> {
  static FieldBinder<Rect> Bind(const nlohmann::json& v, FieldReader& r) {
    auto n = ReadNumbers(v, r, 4, 4);
    return ConstantBinder(Rect{n[0], n[1], n[2], n[3]});
  }
};

// Colours are "#rrggbb" or "#rrggbbaa".
Color ReadColor(const nlohmann::json& v, FieldReader& r);

template <>
struct FieldCodec<Color> {
  static FieldBinder<Color> Bind(const nlohmann::json& v, FieldReader& r) { return ConstantBinder(ReadColor(v, r)); }
};

template <>
struct FieldCodec<std::shared_ptr<Sprite>> {
  static FieldBinder<std::shared_ptr<Sprite>> Bind(const nlohmann::json& v, FieldReader& r) {
    if (v.is_null()) return ConstantBinder(std::shared_ptr<Sprite>());
    if (!v.is_string()) r.Fail("expected a sprite path, got " + JsonTypeName(v));
    return ConstantBinder(r.ReadSprite(v.get<std::string>()));
  }
};

template <>
struct FieldCodec<std::shared_ptr<Texture>> {
  static FieldBinder<std::shared_ptr<Texture>> Bind(const nlohmann::json& v, FieldReader& r) {
    if (v.is_null()) return ConstantBinder(std::shared_ptr<Texture>());
    if (!v.is_string()) r.Fail("expected a texture path, got " + JsonTypeName(v));
    return ConstantBinder(r.ReadTexture(v.get<std::string>()));
  }
};

template <>
struct FieldCodec<std::shared_ptr<const SkeletonData>> {
  static FieldBinder<std::shared_ptr<const SkeletonData>> Bind(const nlohmann::json& v, FieldReader& r) {
    if (v.is_null()) return ConstantBinder(std::shared_ptr<const SkeletonData>());
    if (!v.is_string()) r.Fail("expected an animation file path, got " + JsonTypeName(v));
    return ConstantBinder(r.ReadSkeleton(v.get<std::string>()));
  }
};

template <>
struct FieldCodec<std::shared_ptr<const Template>> {
  static FieldBinder<std::shared_ptr<const Template>> Bind(const nlohmann::json& v, FieldReader& r) {
    if (v.is_null()) return ConstantBinder(std::shared_ptr<const Template>());
    if (!v.is_string()) r.Fail("expected a template path, got " + JsonTypeName(v));
    return ConstantBinder(r.ReadTemplate(v.get<std::string>()));
  }
};

// The registered name of a component type, for error lines; empty for a code-only base.
template <class T>
std::string_view RegisteredName() {
  const ComponentType* type = ComponentRegistry::instance().Find(std::type_index(typeid(T)));
  return type ? std::string_view(type->name) : std::string_view();
}

// References are paths below the template root, resolved in each clone.
template <>
struct FieldCodec<Ref<SceneObject>> {
  static FieldBinder<Ref<SceneObject>> Bind(const nlohmann::json& v, FieldReader& r) {
    if (v.is_null()) return ConstantBinder(Ref<SceneObject>());
    if (!v.is_string()) r.Fail("expected an object path, got " + JsonTypeName(v));
    int node = r.ReadNodePath(v.get<std::string>(), nullptr);
    return [node](Ref<SceneObject>& field, const CloneContext& ctx) { field = ctx.node(node); };
  }
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static FieldBinder<Ref<T>> Bind(const nlohmann::json& v, FieldReader& r) {
    if (v.is_null()) return ConstantBinder(Ref<T>());
    if (!v.is_string()) r.Fail("expected an object path, got " + JsonTypeName(v));
    int node = r.ReadNodePath(
        v.get<std::string>(), [](const ComponentType& t) { return t.Is<T>(); }, RegisteredName<T>());
    return [node](Ref<T>& field, const CloneContext& ctx) { field = ctx.node(node)->template GetComponent<T>(); };
  }
};

// Lists are JSON arrays of the element's form.
template <class E>
struct FieldCodec<std::vector<E>> {
  static FieldBinder<std::vector<E>> Bind(const nlohmann::json& v, FieldReader& r);
};

// Lets element codecs report "[2]" in the JSON path of a list field.
class FieldPathScope {
 public:
  FieldPathScope(FieldReader& reader, const std::string& step) : reader_(reader) { reader_.PushPath(step); }
  ~FieldPathScope() { reader_.PopPath(); }
  FieldPathScope(const FieldPathScope&) = delete;
  FieldPathScope& operator=(const FieldPathScope&) = delete;

 private:
  FieldReader& reader_;
};

template <class E>
FieldBinder<std::vector<E>> FieldCodec<std::vector<E>>::Bind(const nlohmann::json& v, FieldReader& r) {
  if (!v.is_array()) r.Fail("expected a list, got " + JsonTypeName(v));
  std::vector<FieldBinder<E>> items;
  for (std::size_t i = 0; i < v.size(); ++i) {
    FieldPathScope scope(r, "[" + std::to_string(i) + "]");
    items.push_back(FieldCodec<E>::Bind(v[i], r));
  }
  return [items = std::move(items)](std::vector<E>& field, const CloneContext& ctx) {
    field.assign(items.size(), E{});
    for (std::size_t i = 0; i < items.size(); ++i) items[i](field[i], ctx);
  };
}

// How a field goes from a live component to its copy: by value, except that references into the
// copied tree go to the copy's own objects and components.
template <class F, class Enable = void>
struct FieldCopy {
  static void Copy(const F& from, F& to, const CopyContext&) { to = from; }
};

template <>
struct FieldCopy<Ref<SceneObject>> {
  static void Copy(const Ref<SceneObject>& from, Ref<SceneObject>& to, const CopyContext& ctx) {
    to = ctx.object(from.get());
  }
};

template <class T>
struct FieldCopy<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void Copy(const Ref<T>& from, Ref<T>& to, const CopyContext& ctx) {
    to = dynamic_cast<T*>(ctx.component(from.get()));
  }
};

template <class E>
struct FieldCopy<std::vector<E>> {
  static void Copy(const std::vector<E>& from, std::vector<E>& to, const CopyContext& ctx) {
    to.assign(from.size(), E{});
    for (std::size_t i = 0; i < from.size(); ++i) FieldCopy<E>::Copy(from[i], to[i], ctx);
  }
};

template <class T>
template <class F, class C>
TypeBuilder<T>& TypeBuilder<T>::field(std::string name, F C::*member) {
  static_assert(std::is_base_of_v<C, T>, "the field must belong to the type or one of its bases");
  type_.fields.push_back(
      {name,
       [member](const nlohmann::json& v, FieldReader& r) -> FieldSetter {
         FieldBinder<F> bind = FieldCodec<F>::Bind(v, r);
         return [member, bind](Component& c, const CloneContext& ctx) { bind(static_cast<T&>(c).*member, ctx); };
       },
       [member](const Component& original, Component& copy, const CopyContext& ctx) {
         FieldCopy<F>::Copy(static_cast<const T&>(original).*member, static_cast<T&>(copy).*member, ctx);
       }});
  return *this;
}
