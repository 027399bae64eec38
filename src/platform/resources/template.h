#pragma once
// Templates: object trees written as JSON under assets/ and cloned into the scene.
//
// A template file ("Prefabs/UI/EndPanel.json") is one node:
//
//   {
//     "name": "EndPanel",                 optional at the top: the file's own name
//     "active": true,                     optional, default true
//     "rect": {                           optional; every key optional, defaults as a new object
//       "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
//       "sizeDelta": [100, 100], "anchoredPosition": [0, 0],
//       "z": 0, "scale": [1, 1] or [1, 1, 1], "rotation": 0     (degrees, counter-clockwise)
//     },
//     "components": [
//       { "type": "Image", "enabled": true, "sprite": "UI/pane", "color": "#ffffffff" },
//       { "type": "Button", "target": "Frame/Icon" }   a reference: a path below the root
//     ],
//     "children": [ ...nodes... ]
//   }
//
// A node may instead be a clone of another template, with its own name, activity and rect
// values laid over that template's root (rect keys one by one); "components" and "children" given
// here are added to that root:
//
//   { "template": "Prefabs/UI/Button", "name": "Retry", "rect": { "anchoredPosition": [0, -200] } }
//
// Component fields are set by the names their types register (see component_fields.h). A field
// that refers to an object or a component holds a path of names below the template root ("" is
// the root itself); it resolves, in every clone, to that clone's own object.
//
// A scene file ("Scenes/Main.json") is { "roots": [ ...nodes... ] }; its reference paths start
// with the name of a root.
//
// A tree is at most 64 objects deep and 10,000 objects large, nested templates counted in.
//
// Loading checks everything before anything is made (see TemplateReader); a loaded template
// holds flat arrays of nodes, components and field setters, so cloning does no JSON work.
#include <string>
#include <vector>

#include "platform/base/vec.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/rect_values.h"

class Engine;
class SceneObject;

class Template {
 public:
  struct Node {
    std::string name;
    int parent = -1;  // an index into nodes(), always lower than the node's own; -1 for a root
    bool active = true;
    RectValues placement;  // what the node's clone starts with, in its parent's local units
    int firstComponent = 0;
    int componentCount = 0;
  };

  struct ComponentEntry {
    const ComponentType* type = nullptr;
    bool enabled = true;
    // Where the node indices of this component's references start: a component that came from
    // a nested template keeps the setters made for that template, shifted by its place here.
    int nodeBase = 0;
    int firstSetter = 0;
    int setterCount = 0;
  };

  // Clones the first root under `parent` (the scene's top level when null) as its last child,
  // with the stored local values. Fields are set on every component before any Awake runs.
  SceneObject* Instantiate(Engine& engine, SceneObject* parent = nullptr) const;
  // Clones every root, in order (a scene's roots).
  std::vector<SceneObject*> InstantiateRoots(Engine& engine, SceneObject* parent = nullptr) const;

  // The file it was loaded from, as error lines name it ("Prefabs/UI/EndPanel.json").
  const std::string& file() const { return file_; }
  // A scene file: several roots, none of them "the" root.
  bool isScene() const { return isScene_; }
  const std::vector<Node>& nodes() const { return nodes_; }
  const std::vector<ComponentEntry>& components() const { return components_; }

 private:
  friend class TemplateReader;
  void Build(Engine& engine, SceneObject* parent, bool firstRootOnly, std::vector<SceneObject*>& roots) const;

  std::string file_;
  bool isScene_ = false;
  int depth_ = 0;            // levels of objects below and including the roots
  std::vector<Node> nodes_;  // depth first, so each subtree is a contiguous run
  std::vector<ComponentEntry> components_;
  std::vector<FieldSetter> setters_;
};
