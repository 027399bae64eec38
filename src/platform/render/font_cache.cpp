#include "platform/render/font_cache.h"

#include <SDL2/SDL_ttf.h>

#include "platform/system/asset_root.h"
#include "platform/system/log.h"

namespace {
std::filesystem::path Root() {
  return FontCache::resourceRoot.empty() ? AssetRoot::Default() : FontCache::resourceRoot;
}

bool IsFile(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

std::filesystem::path FindFile(const std::filesystem::path& base) {
  if (base.has_extension() && IsFile(base)) return base;
  for (const char* ext : {".ttf", ".otf", ".ttc"}) {
    std::filesystem::path p = base;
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
  for (auto& [key, font] : open_)
    if (font) TTF_CloseFont(font);
  open_.clear();
  TTF_Quit();
}

TTF_Font* FontCache::Open(const std::filesystem::path& file, int pixelSize) {
  auto key = std::make_pair(file.string(), pixelSize);
  auto it = open_.find(key);
  if (it != open_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(key.first.c_str(), pixelSize);
  if (!font) Log::Error(Log::Format("Text: cannot open the font {0}: {1}", key.first, TTF_GetError()));
  open_.emplace(std::move(key), font);
  return font;
}

const std::filesystem::path& FontCache::Resolve(const std::string& font) {
  auto it = resolved_.find(font);
  if (it != resolved_.end()) return it->second;
  std::filesystem::path asGiven(font);
  std::filesystem::path file = FindFile(asGiven.is_absolute() ? asGiven : Root() / asGiven);
  if (file.empty()) Log::Warning(Log::Format("Text: no font {0} under {1}", font, Root().string()));
  return resolved_.emplace(font, std::move(file)).first->second;
}

TTF_Font* FontCache::Get(const std::string& font, int pixelSize) {
  const std::filesystem::path& file = Resolve(font);
  if (!file.empty())
    if (TTF_Font* f = Open(file, pixelSize)) return f;
  const std::filesystem::path& fallback = Resolve(kDefaultFont);
  if (!fallback.empty() && fallback != file)
    if (TTF_Font* f = Open(fallback, pixelSize)) return f;
  static const std::filesystem::path system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  return IsFile(system) ? Open(system, pixelSize) : nullptr;
}

TTF_Font* FontCache::FallbackFor(char32_t codepoint, int pixelSize) {
  if (!fallbacksFound_) {
    fallbacksFound_ = true;
    for (const auto& f : fallbackFiles) {
      std::filesystem::path p = f.is_absolute() ? f : Root() / f;
      if (IsFile(p)) fallbacks_.push_back(p);
    }
  }
  for (const auto& file : fallbacks_) {
    TTF_Font* font = Open(file, pixelSize);
    if (font && TTF_GlyphIsProvided32(font, codepoint)) return font;
  }
  return nullptr;
}
