#pragma once
#include <memory>
#include <string_view>

class Engine;
class Resources;
class SceneLoadOperation;

// Switches the running scene to a scene file ("Scenes/Main" for assets/Scenes/Main.json).
class SceneLoader {
 public:
  // Clears the running scene (objects kept across scenes stay) and clones the file's roots at
  // the top level. A file that fails to load leaves the running scene as it was: its one error
  // line is logged (a template error also stays in Resources::lastError()) and false comes back.
  static bool Load(Engine& engine, std::string_view path);
  static bool Load(Engine& engine, Resources& resources, std::string_view path);
  // The same switch, at the end of the frame (see SceneLoadOperation). A file that fails to
  // load gives an operation that is done at once without success, after its error line.
  static std::shared_ptr<SceneLoadOperation> LoadAsync(Engine& engine, std::string_view path);
  static std::shared_ptr<SceneLoadOperation> LoadAsync(Engine& engine, Resources& resources, std::string_view path);
};
