/*
 * Turns template and scene files into the flat node, component and setter arrays of a Template, in
 * two passes. The first walks the JSON depth first through ReadNode, adds nodes and components,
 * copies nested templates in and queues the fields of new components in pending_. The second,
 * ReadFields, makes setters of them once all nodes exist, so a reference may name an object
 * further down the file. Fail puts the file and the current path_ in front of each message.
 */
#include "platform/resources/template_reader.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include <nlohmann/json.hpp>

#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/resources/resources.h"
#include "platform/resources/skeleton_reader.h"
#include "platform/system/json_text.h"

using nlohmann::json;

namespace {
constexpr std::string_view kPlainKeys[] = {"name", "active", "rect", "components", "children"};

std::string Index(std::size_t i) { return "[" + std::to_string(i) + "]"; }

// Lets ReadPlacement set all two-number keys in one branch; a new one needs a row in the table and
// a mention in the error text there.
struct Vec2Key {
  std::string_view name;
  Vec2 RectValues::*member;
};
constexpr Vec2Key kVec2Keys[] = {
    {"anchorMin", &RectValues::anchorMin},
    {"anchorMax", &RectValues::anchorMax},
    {"pivot", &RectValues::pivot},
    {"sizeDelta", &RectValues::sizeDelta},
    {"anchoredPosition", &RectValues::anchoredPosition},
};
}  // namespace

TemplateReader::TemplateReader(Resources& resources, std::string file)
    : resources_(resources), file_(std::move(file)) {}

TemplateReader::~TemplateReader() = default;

std::shared_ptr<Template> TemplateReader::Read(std::string_view text) {
  made_ = std::make_unique<Template>();
  made_->file_ = file_;
  path_.clear();
  pending_.clear();
  depth_ = 0;
  // Must outlive the ReadFields loop below, because pending_ holds pointers into it.
  json doc;
  try {
    doc = JsonText::Parse(text, file_, kMaxJsonDepth);
  } catch (const JsonTextError& e) {
    throw TemplateError(e.what());
  }
  if (!doc.is_object()) Fail("expected an object, got " + JsonTypeName(doc));

  if (doc.contains("roots")) {
    made_->isScene_ = true;
    for (const auto& [key, value] : doc.items()) {
      FieldPathScope step(*this, key);
      if (key != "roots") Fail("unknown key \"" + key + "\": a scene file holds only \"roots\"");
      if (!value.is_array()) Fail("expected a list of objects, got " + JsonTypeName(value));
      for (std::size_t i = 0; i < value.size(); ++i) {
        FieldPathScope item(*this, Index(i));
        ReadNode(value[i], -1, "");
      }
    }
  } else {
    // The top node's name defaults to the file's: "Prefabs/UI/EndPanel.json" gives "EndPanel".
    ReadNode(doc, -1, std::filesystem::path(file_).stem().string());
  }

  for (const PendingFields& pending : pending_) ReadFields(pending);
  path_.clear();
  return std::shared_ptr<Template>(std::move(made_));
}

// ---- the object tree ----

void TemplateReader::ReadNode(const json& node, int parent, const std::string& defaultName) {
  // Takes the level back however the function is left, a throw from Fail included.
  struct Level {
    int& depth;
    explicit Level(int& d) : depth(++d) {}
    ~Level() { --depth; }
  } level(depth_);
  if (depth_ > kMaxDepth) Fail("objects nested deeper than " + std::to_string(kMaxDepth));
  // Kept in the template so that a file nesting it can check the depth limit without walking its
  // nodes.
  made_->depth_ = std::max(made_->depth_, depth_);
  if (!node.is_object()) Fail("expected an object, got " + JsonTypeName(node));
  bool nested = node.contains("template");
  for (const auto& [key, value] : node.items()) {
    bool known = std::find(std::begin(kPlainKeys), std::end(kPlainKeys), key) != std::end(kPlainKeys);
    if (known || (nested && key == "template")) continue;
    FieldPathScope step(*this, key);
    Fail("unknown key \"" + key + "\"");
  }
  if (nested) ReadNestedNode(node, parent);
  else ReadPlainNode(node, parent, defaultName);
}

// Throws when `more` further objects would pass the limit; a total of exactly kMaxObjects is still
// allowed.
void TemplateReader::CheckObjectCount(std::size_t more) const {
  if (made_->nodes_.size() + more > kMaxObjects) Fail("more than " + std::to_string(kMaxObjects) + " objects");
}

// Returns an index, not a reference, because nodes_ may move its elements as it grows.
// firstComponent is where the next component will land, so this node's components must be added
// before another node's.
int TemplateReader::AddNode(std::string name, int parent) {
  CheckObjectCount(1);
  Template::Node n;
  n.name = std::move(name);
  n.parent = parent;
  n.firstComponent = static_cast<int>(made_->components_.size());
  made_->nodes_.push_back(std::move(n));
  return static_cast<int>(made_->nodes_.size()) - 1;
}

namespace {
// The node's "name" and "active", when given, over what it had.
void ReadNameAndActivity(const json& node, Template::Node& into, FieldReader& reader) {
  if (auto it = node.find("name"); it != node.end()) {
    FieldPathScope step(reader, "name");
    if (!it->is_string()) reader.Fail("expected a text, got " + JsonTypeName(*it));
    into.name = it->get<std::string>();
  }
  if (auto it = node.find("active"); it != node.end()) {
    FieldPathScope step(reader, "active");
    if (!it->is_boolean()) reader.Fail("expected true or false, got " + JsonTypeName(*it));
    into.active = it->get<bool>();
  }
}
}  // namespace

void TemplateReader::ReadPlainNode(const json& node, int parent, const std::string& defaultName) {
  // Children and scene roots come without a default name, so they must carry the key.
  if (!node.contains("name") && defaultName.empty()) Fail("expected a \"name\"");
  int index = AddNode(defaultName, parent);
  ReadNameAndActivity(node, made_->nodes_[index], *this);
  if (auto it = node.find("rect"); it != node.end()) {
    FieldPathScope step(*this, "rect");
    ReadPlacement(*it, made_->nodes_[index].placement);
  }
  // Before the children: a node's components have to be one run from firstComponent, and the
  // children append theirs to the same array.
  ReadComponents(node, index);
  ReadChildren(node, index);
}

void TemplateReader::ReadNestedNode(const json& node, int parent) {
  std::shared_ptr<const Template> nested;
  {
    FieldPathScope step(*this, "template");
    const json& path = node["template"];
    if (!path.is_string()) Fail("expected a template path, got " + JsonTypeName(path));
    nested = ReadTemplate(path.get<std::string>());
    // The copy below relies on node 0 being the only root, which a scene does not promise.
    if (nested->isScene()) Fail(nested->file() + " is a scene, not a template");
    // depth_ already counts this node, whose place the nested root takes, hence the 1 taken off:
    // at level 3, a nested tree of 4 levels reaches 3 - 1 + 4 = 6.
    if (depth_ - 1 + nested->depth_ > kMaxDepth)
      Fail(nested->file() + " here puts objects deeper than " + std::to_string(kMaxDepth));
    // Asked for the whole tree at once, as the copy loop does not go through AddNode.
    CheckObjectCount(nested->nodes_.size());
    made_->depth_ = std::max(made_->depth_, depth_ - 1 + nested->depth_);
  }
  // The nested tree is copied in: its setters keep the node numbers of their own template, so
  // their components carry where that template now starts.
  Template& t = *made_;
  const int offset = static_cast<int>(t.nodes_.size());
  const auto& from = nested->nodes_;
  for (std::size_t j = 0; j < from.size(); ++j) {
    Template::Node n = from[j];
    // With offset 5, a nested node whose parent is 2 gets parent 7.
    n.parent = j == 0 ? parent : from[j].parent + offset;
    n.firstComponent = static_cast<int>(t.components_.size());
    t.nodes_.push_back(std::move(n));
    for (int k = 0; k < from[j].componentCount; ++k) {
      Template::ComponentEntry e = nested->components_[from[j].firstComponent + k];
      // Added, not set, since the nested template may hold copies itself: a component with base 3
      // there, copied in at offset 5, ends with 8, and its reference to node 2 finds node 10.
      e.nodeBase += offset;
      // Taken before firstSetter is changed to the place in this template.
      auto setters = nested->setters_.begin() + e.firstSetter;
      e.firstSetter = static_cast<int>(t.setters_.size());
      t.setters_.insert(t.setters_.end(), setters, setters + e.setterCount);
      t.components_.push_back(e);
    }
    if (j == 0) {
      // Overrides and additions go to the root while its components are still the last made.
      ReadNameAndActivity(node, t.nodes_[offset], *this);
      if (auto it = node.find("rect"); it != node.end()) {
        FieldPathScope step(*this, "rect");
        ReadPlacement(*it, t.nodes_[offset].placement);
      }
      // These components keep a node base of 0: their paths are resolved against the file being
      // read, not the nested template.
      ReadComponents(node, offset);
    }
  }
  // Only after the copy loop, so that the nested tree and the added children form one contiguous
  // subtree.
  ReadChildren(node, offset);
}

// Finds each component's type and checks its keys, but leaves the values of the type's own fields
// to ReadFields, as references need the finished tree.
void TemplateReader::ReadComponents(const json& node, int index) {
  auto list = node.find("components");
  if (list == node.end()) return;
  FieldPathScope step(*this, "components");
  if (!list->is_array()) Fail("expected a list of components, got " + JsonTypeName(*list));
  for (std::size_t i = 0; i < list->size(); ++i) {
    FieldPathScope item(*this, Index(i));
    const json& c = (*list)[i];
    if (!c.is_object()) Fail("expected a component object, got " + JsonTypeName(c));
    auto typeName = c.find("type");
    if (typeName == c.end()) Fail("expected a \"type\"");
    Template::ComponentEntry entry;
    {
      FieldPathScope typeStep(*this, "type");
      if (!typeName->is_string()) Fail("expected a component type name, got " + JsonTypeName(*typeName));
      entry.type = ComponentRegistry::instance().Find(typeName->get<std::string>());
      if (!entry.type) Fail("unknown component type \"" + typeName->get<std::string>() + "\"");
    }
    for (const auto& [key, value] : c.items()) {
      // If the type has its own "enabled" field, the key is left to that field and entry.enabled
      // stays true.
      if (key == "type" || entry.type->FindField(key)) continue;
      FieldPathScope fieldStep(*this, key);
      // Every component may start disabled, unless its type has a field of that name itself.
      if (key != "enabled") Fail(entry.type->name + " has no field \"" + key + "\"");
      if (!value.is_boolean()) Fail("expected true or false, got " + JsonTypeName(value));
      entry.enabled = value.get<bool>();
    }
    made_->components_.push_back(entry);
    ++made_->nodes_[index].componentCount;
    // Holds an index because components_ may move as it grows, and a copy of the path so that a
    // fault found in the second pass still names this place.
    pending_.push_back({static_cast<int>(made_->components_.size()) - 1, &c, path_});
  }
}

// Finishes each child's subtree before starting the next, which keeps nodes_ depth first with
// parents ahead of their children; FindChild and Template::Build depend on that.
void TemplateReader::ReadChildren(const json& node, int index) {
  auto list = node.find("children");
  if (list == node.end()) return;
  FieldPathScope step(*this, "children");
  if (!list->is_array()) Fail("expected a list of objects, got " + JsonTypeName(*list));
  for (std::size_t i = 0; i < list->size(); ++i) {
    FieldPathScope item(*this, Index(i));
    ReadNode((*list)[i], index, "");
  }
}

void TemplateReader::ReadPlacement(const json& rect, RectValues& into) {
  if (!rect.is_object()) Fail("expected an object of rect values, got " + JsonTypeName(rect));
  for (const auto& [key, value] : rect.items()) {
    FieldPathScope step(*this, key);
    auto vec2 = std::find_if(std::begin(kVec2Keys), std::end(kVec2Keys),
                             [&name = key](const Vec2Key& k) { return k.name == name; });
    if (vec2 != std::end(kVec2Keys)) {
      std::vector<float> n = ReadNumbers(value, *this, 2, 2);
      into.*(vec2->member) = {n[0], n[1]};
    } else if (key == "scale") {
      std::vector<float> n = ReadNumbers(value, *this, 2, 3);
      // Two numbers set the z scale to 1, even over a nested root that had another: [2, 2] over
      // {1, 1, 3} gives {2, 2, 1}.
      into.localScale = {n[0], n[1], n.size() > 2 ? n[2] : 1.f};
    } else if (key == "z" || key == "rotation") {
      if (!value.is_number()) Fail("expected a number, got " + JsonTypeName(value));
      (key == "z" ? into.localZ : into.localRotation) = value.get<float>();
    } else {
      Fail("unknown rect key \"" + key +
           "\" (known: anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition, z, scale, rotation)");
    }
  }
}

// ---- the fields ----

void TemplateReader::ReadFields(const PendingFields& pending) {
  // The scopes of the tree walk are closed by now, so the component's place is put back for Fail.
  path_ = pending.path;
  const ComponentType& type = *made_->components_[pending.entry].type;
  // The component's setters are appended in one run, so a start and a count are enough to find
  // them.
  const int first = static_cast<int>(made_->setters_.size());
  for (const auto& [key, value] : pending.value->items()) {
    const FieldInfo* field = key == "type" ? nullptr : type.FindField(key);
    if (!field) continue;
    FieldPathScope step(*this, key);
    try {
      made_->setters_.push_back(field->parse(value, *this));
    } catch (const TemplateError&) {
      // Fail has already put the file and path in front; the handler below would add them a second
      // time.
      throw;
    } catch (const std::exception& e) {
      // A codec that let a library error through still gets a line with the file and path.
      Fail(e.what());
    }
  }
  Template::ComponentEntry& entry = made_->components_[pending.entry];
  entry.firstSetter = first;
  entry.setterCount = static_cast<int>(made_->setters_.size()) - first;
}

// ---- what field codecs ask for ----

void TemplateReader::Fail(const std::string& message) const {
  // Steps are joined by dots except before an index: children, [2], rect, pivot becomes
  // "children[2].rect.pivot".
  std::string where;
  for (const std::string& step : path_) {
    if (!where.empty() && !step.starts_with('[')) where += '.';
    where += step;
  }
  throw TemplateError(file_ + ": " + JsonText::Printable((where.empty() ? "" : where + ": ") + message));
}

std::shared_ptr<Sprite> TemplateReader::ReadSprite(const std::string& path) {
  std::string refusal;
  std::shared_ptr<Sprite> sprite = resources_.FindSprite(path, refusal);
  if (!sprite) Fail(refusal.empty() ? "no sprite \"" + path + "\"" : refusal);
  return sprite;
}

std::shared_ptr<Texture> TemplateReader::ReadTexture(const std::string& path) {
  std::string refusal;
  std::shared_ptr<Texture> texture = resources_.FindTexture(path, refusal);
  if (!texture) Fail(refusal.empty() ? "no texture \"" + path + "\"" : refusal);
  return texture;
}

std::shared_ptr<const SkeletonData> TemplateReader::ReadSkeleton(const std::string& path) {
  try {
    return resources_.RequireSkeleton(path);
  } catch (const SkeletonError& e) {
    Fail(e.what());
  }
}

// Puts this file and path in front of the inner error line, so a fault in a nested template shows
// the way down to it.
std::shared_ptr<const Template> TemplateReader::ReadTemplate(const std::string& path) {
  try {
    return resources_.RequireTemplate(path);
  } catch (const TemplateError& e) {
    Fail(e.what());
  }
}

// Gives the first child of that name, or -1. The search can start after the parent because
// children follow it; a parent of -1 starts at 0 and matches the roots.
int TemplateReader::FindChild(int parent, std::string_view name) const {
  const auto& nodes = made_->nodes_;
  for (std::size_t j = static_cast<std::size_t>(parent + 1); j < nodes.size(); ++j)
    if (nodes[j].parent == parent && nodes[j].name == name) return static_cast<int>(j);
  return -1;
}

// Gives the node's number in this template, to which a clone adds the component's nodeBase. In a
// template, "Frame/Icon" looks for Frame among the children of node 0, then for Icon among
// Frame's; an empty path is the root itself.
int TemplateReader::ReadNodePath(const std::string& path, const std::function<bool(const ComponentType&)>& accepts,
                                 std::string_view wanted) {
  // A template's paths start below its root; a scene's start with the name of a root.
  int at = made_->isScene_ ? -1 : 0;
  if (made_->isScene_ && path.empty()) Fail("a reference in a scene starts with the name of a root");
  std::string_view rest = path;
  while (!rest.empty()) {
    std::size_t slash = rest.find('/');
    at = FindChild(at, rest.substr(0, slash));
    if (at < 0) Fail("no object \"" + path + "\"");
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    // Without this, the loop would end on "Frame/" and accept it as "Frame".
    if (slash != std::string_view::npos && rest.empty()) Fail("no object \"" + path + "\"");
  }
  // With an empty `accepts` the object alone is enough. Otherwise one of its components must fit,
  // whether written on the node or copied in with a nested template.
  if (accepts) {
    const Template::Node& node = made_->nodes_[at];
    bool found = false;
    for (int k = 0; k < node.componentCount && !found; ++k)
      found = accepts(*made_->components_[node.firstComponent + k].type);
    if (!found) {
      std::string object = path.empty() ? std::string("the root") : "\"" + path + "\"";
      Fail(object + " has no " +
           (wanted.empty() ? std::string("component of the type this field takes") : std::string(wanted)));
    }
  }
  return at;
}
