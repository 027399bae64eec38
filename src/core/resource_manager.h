#pragma once
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

class AudioClip;
class SceneObject;
class Sprite;

// A template the game needs is missing or broken: the shipped resources are at fault, and the
// operation that needed it cannot go on.
class MissingTemplate : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The game's loads by resource path, handed straight through to the resource loader, which
// keeps each template (or its failure) once loaded until the asset root changes.
class ResourceManager {
 public:
  // A clone of the template at `path` at the scene's top level, with its stored placement.
  // Throws MissingTemplate when the path names no loadable template.
  static SceneObject* GetSceneObject(const std::string& path);
  // The same, but null when the path names no loadable template: the loader has then told why
  // in one line naming the file (once per template, however often it is asked for).
  static SceneObject* FindSceneObject(const std::string& path);

  static std::optional<std::string> GetTextAsset(const std::string& path);
  static std::shared_ptr<Sprite> GetSprite(const std::string& path);
  static std::shared_ptr<AudioClip> GetAudioClip(const std::string& path);
};
