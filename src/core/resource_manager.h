#pragma once
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "platform/base/vec.h"

class AudioClip;
class SceneObject;
class Sprite;
class Template;

// A template the game needs is missing or broken: the shipped resources are at fault, and the
// operation that needed it cannot go on.
class MissingTemplate : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The game's loads by resource path. Templates are kept once loaded for the whole run; texts,
// sprites and clips are handed straight through from the resource loader.
class ResourceManager {
 public:
  // A clone of the template at `path` at the scene's top level, with its stored placement.
  // Throws MissingTemplate when the path names no loadable template.
  static SceneObject* GetSceneObject(const std::string& path);
  // The template itself, read afresh from the loader (whose own cache may answer).
  static std::shared_ptr<const Template> GetSceneObjectOriginal(const std::string& path);
  // A clone placed at world position `born` with no rotation, as the last child of `pa`.
  static SceneObject* GetSceneObjectByInfo(const std::string& path, SceneObject* pa, Vec3 born);

  static std::optional<std::string> GetTextAsset(const std::string& path);
  static std::shared_ptr<Sprite> GetSprite(const std::string& path);
  static std::shared_ptr<AudioClip> GetAudioClip(const std::string& path);

 private:
  static const Template& Cached(const std::string& path);

  // Keyed by the path exactly as the caller built it. A failed load is kept too, so a broken
  // template is reported once and not re-read on every clone.
  static inline std::unordered_map<std::string, std::shared_ptr<const Template>> _dic;
};
