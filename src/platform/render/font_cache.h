#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct _TTF_Font;
using TTF_Font = _TTF_Font;

// Open fonts, one per file and pixel size (opening one costs about a millisecond), and the
// fallback fonts for characters the chosen one lacks (CJK in DejaVu Sans, for one). It holds
// the font library open while it exists.
class FontCache {
 public:
  // Where font resource paths ("fonts/DejaVuSans") are looked up; empty: the default resource
  // root (AssetRoot::Default()), so an installed game draws with its installed fonts.
  static inline std::filesystem::path resourceRoot;
  // Font files tried in order for characters the chosen font does not have; relative paths are
  // taken under the resource root. Missing ones are skipped.
  static inline std::vector<std::filesystem::path> fallbackFiles = {"fonts/wqy-microhei.ttc",
                                                                    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};
  static constexpr const char* kDefaultFont = "fonts/DejaVuSans";

  FontCache();
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The font named by a resource path (with or without its extension) at a pixel size. A
  // missing font is logged once and the default one is used; null only when no font opens.
  TTF_Font* Get(const std::string& font, int pixelSize);
  // The first fallback font that has `codepoint`, at a pixel size; null when none has it.
  TTF_Font* FallbackFor(char32_t codepoint, int pixelSize);

 private:
  TTF_Font* Open(const std::filesystem::path& file, int pixelSize);
  // The file behind a resource path, or an empty path when there is none.
  const std::filesystem::path& Resolve(const std::string& font);

  std::map<std::pair<std::string, int>, TTF_Font*> open_;
  std::map<std::string, std::filesystem::path> resolved_;
  std::vector<std::filesystem::path> fallbacks_;
  bool fallbacksFound_ = false;
};
