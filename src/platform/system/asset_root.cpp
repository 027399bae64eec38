/*
 * Probes the disk for the first candidate that is a folder; the compiled-in source path is the
 * last resort and is returned without that check.
 */
#include "platform/system/asset_root.h"

#include <system_error>

#include <SDL.h>

namespace fs = std::filesystem;

fs::path AssetRoot::DefaultFor(const fs::path& programDirectory) {
  std::error_code ec;
  for (const fs::path& candidate : {programDirectory / "assets", programDirectory / TILERISE_INSTALLED_ASSETS}) {
    fs::path root = candidate.lexically_normal();
    // With an error code, an unreadable candidate counts as absent instead of throwing.
    if (fs::is_directory(root, ec)) return root;
  }
  return fs::path(TILERISE_SOURCE_ASSETS);
}

fs::path AssetRoot::Default() {
  char* base = SDL_GetBasePath();
  if (!base) return fs::path(TILERISE_SOURCE_ASSETS);
  fs::path programDirectory(base);
  SDL_free(base);
  return DefaultFor(programDirectory);
}
