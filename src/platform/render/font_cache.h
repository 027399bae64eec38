#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct _TTF_Font;
using TTF_Font = _TTF_Font;

// Open fonts, one per file whatever the pixel sizes asked of it (opening one costs about a
// millisecond, and each open face holds its own copy of the file's tables and of its shaper's,
// a tenth of a megabyte), and the fallback fonts for characters the chosen one lacks (CJK in
// DejaVu Sans, for one). A font is handed out set to the size asked for, and keeps it until the
// cache is asked for that file at another size. It holds the font library open while it exists.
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
  // `font`, one this cache handed out, set to a pixel size again.
  TTF_Font* AtSize(TTF_Font* font, int pixelSize);
  // Closes every open font but those in `inUse` and, while any is, the fallback fonts, which
  // may still be asked for the characters those lack: a face is held for nothing once the
  // labels in it are gone. A font closed opens again when asked for.
  void CloseAllBut(const std::vector<TTF_Font*>& inUse);
  // Font files open now, fallback fonts included.
  int openCount() const;

 private:
  struct Open {
    TTF_Font* font = nullptr;  // null: the file did not open, and is not tried again
    int pixelSize = 0;         // the size it is set to now
  };
  TTF_Font* OpenAt(const std::filesystem::path& file, int pixelSize);
  static TTF_Font* SetSize(Open& open, int pixelSize);
  bool IsFallback(const std::string& file) const;
  // The file behind a resource path, or an empty path when there is none.
  const std::filesystem::path& Resolve(const std::string& font);

  std::map<std::string, Open> open_;
  std::map<std::string, std::filesystem::path> resolved_;
  std::vector<std::filesystem::path> fallbacks_;
  bool fallbacksFound_ = false;
};
