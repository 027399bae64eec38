/*
 * Chooses the game's data and cache folders from the environment, then from the user's account
 * entry. The two functions ending in "For" decide purely from their arguments, and the defaults
 * feed them. An override replaces the data folder only. path() creates the data folder, while the
 * cache folder is only named here.
 */
#include "platform/system/data_directory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

#include "platform/system/log.h"

namespace {

std::string overrideDirectory;
std::string madeDirectory;  // the last folder made (or found), so each is made only once

std::string AccountHome() {
  passwd entry{};
  passwd* found = nullptr;
  char buffer[4096];
  // A user without an entry gives result 0 with a null `found`, so both are checked. The strings
  // point into `buffer`, so the return copies them.
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) != 0 || !found || !found->pw_dir) return {};
  return found->pw_dir;
}

}  // namespace

std::string DataDirectory::DefaultFor(const char* xdgDataHome, const char* home) {
  // A relative XDG value is ignored, as that standard asks: "data" with home "/home/u" gives
  // "/home/u/.local/share/tilerise".
  if (xdgDataHome && xdgDataHome[0] == '/') return (std::filesystem::path(xdgDataHome) / "tilerise").string();
  if (home && home[0]) return (std::filesystem::path(home) / ".local/share/tilerise").string();
  return {};
}

std::string DataDirectory::Default() {
  const char* home = std::getenv("HOME");
  std::string fromEnvironment = DefaultFor(std::getenv("XDG_DATA_HOME"), home);
  if (!fromEnvironment.empty()) return fromEnvironment;
  const std::string account = AccountHome();
  std::string fromAccount = DefaultFor(nullptr, account.c_str());
  // No home at all (a bare service account): keep the data beside where the game was started.
  return fromAccount.empty() ? std::filesystem::absolute("tilerise-data").string() : fromAccount;
}

std::string DataDirectory::CacheDefaultFor(const char* xdgCacheHome, const char* home) {
  if (xdgCacheHome && xdgCacheHome[0] == '/') return (std::filesystem::path(xdgCacheHome) / "tilerise").string();
  if (home && home[0]) return (std::filesystem::path(home) / ".cache/tilerise").string();
  return {};
}

std::string DataDirectory::CacheDefault() {
  std::string fromEnvironment = CacheDefaultFor(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
  if (!fromEnvironment.empty()) return fromEnvironment;
  const std::string account = AccountHome();
  // Unlike Default(), this has no last resort: the result is empty when no home is found.
  return CacheDefaultFor(nullptr, account.c_str());
}

void DataDirectory::SetOverride(const std::string& directory) {
  if (directory.empty()) {
    overrideDirectory.clear();
    return;
  }
  std::error_code error;
  // Fixed to an absolute path now, so a later change of working directory cannot move the data.
  const std::filesystem::path absolute = std::filesystem::absolute(directory, error);
  overrideDirectory = error ? directory : absolute.lexically_normal().string();
}

std::string DataDirectory::path() {
  std::string directory = overrideDirectory.empty() ? Default() : overrideDirectory;
  if (directory != madeDirectory) {
    // Remembered before the attempt, so repeated calls log a failure once; the path is returned
    // even then.
    madeDirectory = directory;
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) Log::Error(Log::Format("{0}: could not make the data directory: {1}", directory, error.message()));
  }
  return directory;
}

std::string DataDirectory::MakeScratch() {
  std::error_code error;
  const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
  std::string pattern = ((error ? std::filesystem::path("/tmp") : temporary) / "tilerise-XXXXXX").string();
  // Replaces the X's in place, so `pattern` then holds the created folder's real name.
  if (!mkdtemp(pattern.data())) {
    Log::Error(Log::Format("{0}: could not make a scratch directory: {1}", pattern, std::strerror(errno)));
    return {};
  }
  return pattern;
}
