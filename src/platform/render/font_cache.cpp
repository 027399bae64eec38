/*
 * Turns font names into open SDL_ttf fonts at a requested pixel size. A name is resolved to a file
 * once, and each file is opened once and then resized in place, so callers asking for two sizes of
 * one file share a single TTF_Font. A pointer obtained earlier therefore changes size with the
 * latest request, and AtSize sets it back before use. Failed lookups and failed opens are
 * remembered too, which keeps them from being repeated and logged on every request.
 */
#include "platform/render/font_cache.h"

#include <algorithm>

#include <SDL2/SDL_ttf.h>

#include "platform/system/asset_root.h"
#include "platform/system/log.h"

namespace {
std::filesystem::path Root() {
  return FontCache::resourceRoot.empty() ? AssetRoot::Default() : FontCache::resourceRoot;
}

bool IsFile(const std::filesystem::path& p) {
  // The error_code overload reports an unreadable path as false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

std::filesystem::path FindFile(const std::filesystem::path& base) {
  if (base.has_extension() && IsFile(base)) return base;
  for (const char* ext : {".ttf", ".otf", ".ttc"}) {
    std::filesystem::path p = base;
    // Appends rather than replaces, so "Sans.Bold" is tried as "Sans.Bold.ttf" and keeps its
    // ".Bold".
    p += ext;
    if (IsFile(p)) return p;
  }
  return {};
}
}  // namespace

FontCache::FontCache() {
  // The library counts its users, so every cache can open and close it for itself.
  if (TTF_Init() != 0) Log::Error(Log::Format("Text: the font library did not start: {0}", TTF_GetError()));
}

FontCache::~FontCache() {
  for (auto& [file, open] : open_)
    if (open.font) TTF_CloseFont(open.font);
  // Fonts must be closed before TTF_Quit, while the library is still running.
  open_.clear();
  TTF_Quit();
}

TTF_Font* FontCache::SetSize(Open& open, int pixelSize) {
  if (!open.font || open.pixelSize == pixelSize) return open.font;
  // The face and its tables stay; only the scale and the hinting for it are made again.
  if (TTF_SetFontSize(open.font, pixelSize) != 0) {
    Log::Error(Log::Format("Text: cannot set a font to {0} px: {1}", pixelSize, TTF_GetError()));
    // The recorded size is left as it was, so the next request for this size tries again.
    return nullptr;
  }
  open.pixelSize = pixelSize;
  return open.font;
}

TTF_Font* FontCache::OpenAt(const std::filesystem::path& file, int pixelSize) {
  std::string key = file.string();
  auto it = open_.find(key);
  if (it != open_.end()) return SetSize(it->second, pixelSize);
  TTF_Font* font = TTF_OpenFont(key.c_str(), pixelSize);
  if (!font) Log::Error(Log::Format("Text: cannot open the font {0}: {1}", key, TTF_GetError()));
  // Stored even when null: later calls find the entry and get null from SetSize without touching
  // the file.
  open_.emplace(std::move(key), Open{font, pixelSize});
  return font;
}

TTF_Font* FontCache::AtSize(TTF_Font* font, int pixelSize) {
  for (auto& [file, open] : open_)
    if (open.font == font) return SetSize(open, pixelSize);
  return nullptr;
}

const std::filesystem::path& FontCache::Resolve(const std::string& font) {
  auto it = resolved_.find(font);
  if (it != resolved_.end()) return it->second;
  std::filesystem::path asGiven(font);
  std::filesystem::path file = FindFile(asGiven.is_absolute() ? asGiven : Root() / asGiven);
  if (file.empty()) Log::Warning(Log::Format("Text: no font {0} under {1}", font, Root().string()));
  // A miss is stored as an empty path, so the warning appears once per name.
  return resolved_.emplace(font, std::move(file)).first->second;
}

TTF_Font* FontCache::Get(const std::string& font, int pixelSize) {
  // This reference is still read after the second Resolve, so resolved_ must not move its entries
  // when it grows.
  const std::filesystem::path& file = Resolve(font);
  if (!file.empty())
    if (TTF_Font* f = OpenAt(file, pixelSize)) return f;
  const std::filesystem::path& fallback = Resolve(kDefaultFont);
  if (!fallback.empty() && fallback != file)
    if (TTF_Font* f = OpenAt(fallback, pixelSize)) return f;
  static const std::filesystem::path system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  return IsFile(system) ? OpenAt(system, pixelSize) : nullptr;
}

TTF_Font* FontCache::FallbackFor(char32_t codepoint, int pixelSize) {
  if (!fallbacksFound_) {
    // The list is built on the first call only; later changes to fallbackFiles have no effect.
    fallbacksFound_ = true;
    for (const auto& f : fallbackFiles) {
      std::filesystem::path p = f.is_absolute() ? f : Root() / f;
      if (IsFile(p)) fallbacks_.push_back(p);
    }
  }
  for (const auto& file : fallbacks_) {
    TTF_Font* font = OpenAt(file, pixelSize);
    if (font && TTF_GlyphIsProvided32(font, codepoint)) return font;
  }
  return nullptr;
}

bool FontCache::IsFallback(const std::string& file) const {
  return std::any_of(fallbacks_.begin(), fallbacks_.end(), [&](const auto& f) { return f.string() == file; });
}

void FontCache::CloseAllBut(const std::vector<TTF_Font*>& inUse) {
  // A file that failed to open stays known as failed, so that it is not tried and logged again.
  std::erase_if(open_, [&](const auto& item) {
    const auto& [file, open] = item;
    if (!open.font || std::find(inUse.begin(), inUse.end(), open.font) != inUse.end()) return false;
    // Fallbacks survive while any font is in use; an empty inUse closes them as well.
    if (!inUse.empty() && IsFallback(file)) return false;
    TTF_CloseFont(open.font);
    return true;
  });
}

int FontCache::openCount() const {
  return int(std::count_if(open_.begin(), open_.end(), [](const auto& item) { return item.second.font != nullptr; }));
}
