#pragma once
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class AudioClip;
class SkeletonData;
class Sprite;
class Template;
class Texture;

// The resource loader. Paths are a folder plus a name without extension ("Json/cf_const",
// "Tiles/3/5", "Prefabs/UI/EndPanel"), relative to the asset root; each kind of resource tries
// its own extensions in order. A path that would leave the root (absolute, "..", a symlink to
// elsewhere) is refused with an error line. Missing files are not errors here: the caller
// knows whether a missing picture or text matters; a missing template is one.
class Resources {
 public:
  explicit Resources(std::filesystem::path root);
  ~Resources();
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  // The running game's loader, rooted at DefaultRoot() until start-up sets the root.
  static Resources& instance();
  // AssetRoot::Default(): beside the program, in its installed tree, else the source tree's.
  static std::filesystem::path DefaultRoot();

  const std::filesystem::path& root() const { return root_; }
  // Drops every cached resource: they belonged to the old root.
  void SetRoot(std::filesystem::path root);

  // The first existing file of `path` plus one of `extensions` (".ogg", ".wav"), for loaders of
  // other kinds of resource.
  std::optional<std::filesystem::path> Resolve(std::string_view path,
                                               std::initializer_list<std::string_view> extensions);

  // The text of a .json or .txt file.
  std::optional<std::string> LoadText(std::string_view path);
  // A .json template, loaded and checked once per path while the root stays. On failure the one
  // error line is logged, kept in lastError(), and null is returned; the failure is kept too, so
  // a broken template is reported once and not read again on every clone.
  std::shared_ptr<const Template> LoadTemplate(std::string_view path);
  // Pictures, .svg before .png; kept once loaded, since they never change.
  std::shared_ptr<Sprite> LoadSprite(std::string_view path);
  std::shared_ptr<Texture> LoadTexture(std::string_view path);
  // An animation file of Anim/ (.json), read and checked once per path for the whole run. A
  // missing or broken one is one error line naming the file and the JSON path, and null.
  std::shared_ptr<const SkeletonData> LoadSkeleton(std::string_view path);
  // A sound, .ogg before .wav, decoded on every call: the caller keeps the clips it needs.
  std::shared_ptr<AudioClip> LoadAudioClip(std::string_view path);

  // The error line of the last LoadTemplate that failed; empty after one that succeeded.
  const std::string& lastError() const { return lastError_; }

 private:
  friend class SkeletonReader;
  friend class TemplateReader;
  // As the public loaders, but reporting why nothing came back instead of logging it. `refusal`
  // is set only for a path that leaves the root.
  std::optional<std::filesystem::path> Locate(std::string_view path, std::initializer_list<std::string_view> extensions,
                                              std::string& refusal) const;
  // Throws TemplateError with a line that starts with the file (or the path when there is none).
  std::shared_ptr<const Template> RequireTemplate(std::string_view path);
  // Throws SkeletonError with a line that starts with the file (or the path when there is none).
  std::shared_ptr<const SkeletonData> RequireSkeleton(std::string_view path);
  std::shared_ptr<Sprite> FindSprite(std::string_view path, std::string& refusal);
  std::shared_ptr<Texture> FindTexture(std::string_view path, std::string& refusal);
  void ReportRefusal(const std::string& refusal) const;

  std::filesystem::path root_;
  std::unordered_map<std::string, std::shared_ptr<const Template>> templates_;
  std::unordered_map<std::string, std::string> failedTemplates_;  // the path's error line
  std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites_;
  std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
  std::unordered_map<std::string, std::shared_ptr<const SkeletonData>> skeletons_;
  // The templates being loaded, innermost last: a path met again here includes itself.
  std::vector<std::string> loading_;
  std::string lastError_;
};
