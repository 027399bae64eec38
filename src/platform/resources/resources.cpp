/*
 * Turns resource paths into files below the asset root, reads or decodes them, and keeps
 * templates, skeletons, sprites and textures in one map per kind; text and sounds are loaded
 * afresh on each call. Each loader finds its file through `Locate`, which keeps "refused" apart
 * from "not there". The Require and Find methods hand the reason back by exception or by
 * `refusal`, and the public loaders around them log it and return null. The template and skeleton
 * readers are given this object, and `loading_` tracks the templates still being read.
 */
#include "platform/resources/resources.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/audio/audio_clip.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/resources/skeleton_reader.h"
#include "platform/resources/template.h"
#include "platform/resources/template_reader.h"
#include "platform/scene/component_fields.h"
#include "platform/system/asset_root.h"
#include "platform/system/log.h"

namespace fs = std::filesystem;

namespace {
const std::initializer_list<std::string_view> kTextExtensions = {".json", ".txt"};
const std::initializer_list<std::string_view> kTemplateExtensions = {".json"};
const std::initializer_list<std::string_view> kSkeletonExtensions = {".json"};
// The order is the priority: `Locate` takes the first extension that exists, so x.svg hides x.png.
const std::initializer_list<std::string_view> kPictureExtensions = {".svg", ".png"};

// Compares whole path components, not characters: /data/assets2/a.png is not inside /data/assets,
// since "assets2" differs from "assets". The prefix holds when `outer` is used up first, so a path
// also counts as inside itself.
bool StartsWithPath(const fs::path& inner, const fs::path& outer) {
  auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return o == outer.end();
}

// Why `path` may not be looked up, or empty when it may: the lexical checks, before any file is
// touched.
std::string Refusal(std::string_view path, std::string_view why) {
  return "refused resource path \"" + std::string(path) + "\": " + std::string(why);
}

// Why `path` may not be looked up, or empty when it may: the checks made before any file is
// touched.
std::string LexicalRefusal(std::string_view path) {
  fs::path p(path);
  if (path.empty()) return Refusal(path, "it is empty");
  // Joining an absolute path to the root with `/` would discard the root altogether.
  if (p.has_root_path()) return Refusal(path, "it is absolute, and resources are found below the asset root");
  // Refuses every ".." component, even in "Tiles/../Json/a", which would stay inside; a name that
  // merely contains dots, such as "a..b", passes.
  for (const fs::path& part : p)
    if (part == "..") return Refusal(path, "it leaves the asset root");
  return {};
}

// Null means the file could not be opened; an empty file gives an empty string. Binary mode keeps
// line endings as they are on disk.
std::optional<std::string> ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Pops the template being loaded, also when its load fails.
class LoadingScope {
 public:
  LoadingScope(std::vector<std::string>& stack, std::string path) : stack_(stack) { stack_.push_back(std::move(path)); }
  ~LoadingScope() { stack_.pop_back(); }
  LoadingScope(const LoadingScope&) = delete;
  LoadingScope& operator=(const LoadingScope&) = delete;

 private:
  // A reference to the owner's stack, so the scope must not outlive it. Scopes nest like the loads
  // do, which is why popping the last entry removes the right one.
  std::vector<std::string>& stack_;
};
}  // namespace

Resources::Resources(fs::path root) : root_(std::move(root)) {}

Resources::~Resources() = default;

Resources& Resources::instance() {
  static Resources shared(DefaultRoot());
  return shared;
}

fs::path Resources::DefaultRoot() { return AssetRoot::Default(); }

// Known failures go too, so a path that failed under the old root is tried again. Pictures and
// templates already handed out live on through their holders' shared pointers.
void Resources::SetRoot(fs::path root) {
  root_ = std::move(root);
  templates_.clear();
  failedTemplates_.clear();
  sprites_.clear();
  textures_.clear();
  skeletons_.clear();
}

// Three outcomes: a file; null with `refusal` empty when nothing matches; null with `refusal` set
// when the path is not allowed. `refusal` is overwritten on entry.
std::optional<fs::path> Resources::Locate(std::string_view path, std::initializer_list<std::string_view> extensions,
                                          std::string& refusal) const {
  refusal = LexicalRefusal(path);
  if (!refusal.empty()) return std::nullopt;
  std::error_code ec;
  for (std::string_view extension : extensions) {
    // The extension is appended, not substituted, so the name "a.b" looks for "a.b.json".
    fs::path file = root_ / (std::string(path) + std::string(extension));
    if (!fs::is_regular_file(file, ec)) continue;
    // A symlink may point anywhere; only what really lies inside the root is served.
    std::error_code fileError, rootError;
    fs::path real = fs::canonical(file, fileError);
    // The root is resolved as well: if it is itself reached through a symlink, the file's real
    // path would not begin with `root_` as written.
    fs::path realRoot = fs::canonical(root_, rootError);
    if (fileError || rootError) continue;
    if (!StartsWithPath(real, realRoot)) {
      // Ends the search: a .svg that links outside is not passed over in favour of a .png.
      refusal = Refusal(path, "it leads out of the asset root");
      return std::nullopt;
    }
    return file;
  }
  return std::nullopt;
}

void Resources::ReportRefusal(const std::string& refusal) const {
  if (!refusal.empty()) Log::Error(refusal);
}

std::optional<fs::path> Resources::Resolve(std::string_view path, std::initializer_list<std::string_view> extensions) {
  std::string refusal;
  std::optional<fs::path> file = Locate(path, extensions, refusal);
  ReportRefusal(refusal);
  return file;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  std::optional<fs::path> file = Resolve(path, kTextExtensions);
  return file ? ReadFile(*file) : std::nullopt;
}

// A path known to fail restores its error line without logging it again. Only paths asked for here
// are remembered: if A includes a broken B, the failure is kept under A.
std::shared_ptr<const Template> Resources::LoadTemplate(std::string_view path) {
  std::string key(path);
  if (auto failed = failedTemplates_.find(key); failed != failedTemplates_.end()) {
    lastError_ = failed->second;
    return nullptr;
  }
  try {
    std::shared_ptr<const Template> made = RequireTemplate(path);
    lastError_.clear();
    return made;
  } catch (const TemplateError& e) {
    lastError_ = e.what();
    Log::Error(lastError_);
    failedTemplates_.emplace(std::move(key), lastError_);
    return nullptr;
  }
}

std::shared_ptr<const Template> Resources::RequireTemplate(std::string_view path) {
  std::string key(path);
  if (auto cached = templates_.find(key); cached != templates_.end()) return cached->second;
  // A template enters `templates_` only once fully read, so one still in progress is found here
  // instead. If A includes B and B includes A, `loading_` is {A, B} when A comes up again, and the
  // throw ends what would be endless recursion.
  if (std::find(loading_.begin(), loading_.end(), key) != loading_.end())
    throw TemplateError(key + ": includes itself");

  std::string refusal;
  std::optional<fs::path> file = Locate(path, kTemplateExtensions, refusal);
  if (!refusal.empty()) throw TemplateError(refusal);
  if (!file) throw TemplateError(key + ": no such template");
  std::string name = key + file->extension().string();
  std::optional<std::string> text = ReadFile(*file);
  if (!text) throw TemplateError(name + ": cannot be read");

  // Takes a copy of `key`, which is moved into the cache below. The entry is popped on return and
  // also when the reader throws.
  LoadingScope loading(loading_, key);
  TemplateReader reader(*this, name);
  std::shared_ptr<const Template> made = reader.Read(*text);
  templates_.emplace(std::move(key), made);
  return made;
}

// Unlike a template's, a failure is not remembered: the next call looks for the file and logs
// again.
std::shared_ptr<const SkeletonData> Resources::LoadSkeleton(std::string_view path) {
  try {
    return RequireSkeleton(path);
  } catch (const SkeletonError& e) {
    Log::Error(e.what());
    return nullptr;
  }
}

std::shared_ptr<const SkeletonData> Resources::RequireSkeleton(std::string_view path) {
  std::string key(path);
  if (auto cached = skeletons_.find(key); cached != skeletons_.end()) return cached->second;
  std::string refusal;
  std::optional<fs::path> file = Locate(path, kSkeletonExtensions, refusal);
  if (!refusal.empty()) throw SkeletonError(refusal);
  if (!file) throw SkeletonError(key + ": no such animation file");
  std::string name = key + file->extension().string();
  std::optional<std::string> text = ReadFile(*file);
  if (!text) throw SkeletonError(name + ": cannot be read");
  std::shared_ptr<const SkeletonData> made = SkeletonReader(*this, name).Read(*text);
  skeletons_.emplace(std::move(key), made);
  return made;
}

// A cached hit leaves `refusal` untouched, so callers pass it in empty. Only successes are kept,
// so a missing picture is looked for again on each call.
std::shared_ptr<Sprite> Resources::FindSprite(std::string_view path, std::string& refusal) {
  std::string key(path);
  if (auto cached = sprites_.find(key); cached != sprites_.end()) return cached->second;
  std::optional<fs::path> file = Locate(path, kPictureExtensions, refusal);
  std::shared_ptr<Sprite> sprite = file ? Sprite::Load(*file, key) : nullptr;
  if (sprite) sprites_.emplace(std::move(key), sprite);
  return sprite;
}

// Has its own map: one path loaded both as sprite and as texture gives two separate objects.
std::shared_ptr<Texture> Resources::FindTexture(std::string_view path, std::string& refusal) {
  std::string key(path);
  if (auto cached = textures_.find(key); cached != textures_.end()) return cached->second;
  std::optional<fs::path> file = Locate(path, kPictureExtensions, refusal);
  std::shared_ptr<Texture> texture = file ? Texture::Load(*file, key) : nullptr;
  if (texture) textures_.emplace(std::move(key), texture);
  return texture;
}

std::shared_ptr<Sprite> Resources::LoadSprite(std::string_view path) {
  std::string refusal;
  std::shared_ptr<Sprite> sprite = FindSprite(path, refusal);
  ReportRefusal(refusal);
  return sprite;
}

std::shared_ptr<AudioClip> Resources::LoadAudioClip(std::string_view path) {
  std::optional<std::filesystem::path> file = Resolve(path, {".ogg", ".wav"});
  return file ? AudioClip::Load(*file, std::string(path)) : nullptr;
}

std::shared_ptr<Texture> Resources::LoadTexture(std::string_view path) {
  std::string refusal;
  std::shared_ptr<Texture> texture = FindTexture(path, refusal);
  ReportRefusal(refusal);
  return texture;
}
