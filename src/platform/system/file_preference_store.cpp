#include "platform/system/file_preference_store.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/data_directory.h"
#include "platform/system/json_text.h"
#include "platform/system/log.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Reads errno, so it must be called before any other system call can overwrite the failure being
// reported.
std::string SystemError() { return std::strerror(errno); }

// A value as it would read in the file, cut short so that one error line stays one line.
std::string Shown(const Json& value) { return JsonText::Quote(value); }

// write() may take only part of the text, so the loop moves on by what was accepted: of 100 bytes
// with 60 written, the next call starts at byte 60 with 40 left. On false, errno still holds the
// cause.
bool WriteAll(int fd, const std::string& text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      // A signal arrived before anything was written; the same bytes are tried again.
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= std::size_t(written);
  }
  return true;
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(std::string path) : path_(std::move(path)) { Load(); }

std::string FilePreferenceStore::DefaultPath() { return (fs::path(DataDirectory::path()) / "prefs.json").string(); }

std::string FilePreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto found = values_.find(key);
  return found != values_.end() ? found->second : std::string(defaultValue);
}

void FilePreferenceStore::SetString(std::string_view key, std::string_view value) {
  const auto found = values_.find(key);
  // An equal value returns without raising dirty_, so setting what is already there does not cause
  // the next Save() to write the file.
  if (found == values_.end()) values_.emplace(std::string(key), std::string(value));
  else if (found->second != value) found->second = value;
  else return;
  dirty_ = true;
}

bool FilePreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void FilePreferenceStore::DeleteKey(std::string_view key) {
  const auto found = values_.find(key);
  // Deleting an absent key is no change, and leaves dirty_ as it was.
  if (found == values_.end()) return;
  values_.erase(found);
  dirty_ = true;
}

void FilePreferenceStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

// Ends in one of three states: values loaded, an empty store that may be saved, or an empty store
// with unreadable_ set. None of them raises dirty_, so a Save() straight after loading writes
// nothing.
void FilePreferenceStore::Load() {
  std::error_code error;
  // exists() gives false both for a missing file and for a failed lookup; only error tells them
  // apart. A missing file is the normal first run and is not logged.
  if (!fs::exists(path_, error)) {
    if (error) {
      Log::Error(
          Log::Format("{0}: could not be looked at: {1}; it is left alone and not saved over", path_, error.message()));
      unreadable_ = true;
    }
    return;
  }
  // A directory or device at this path is not renamed aside, only left where it is.
  if (!fs::is_regular_file(path_, error)) {
    Log::Error(Log::Format("{0}: is not a file; it is left alone and not saved over", path_));
    unreadable_ = true;
    return;
  }
  std::ifstream in(path_, std::ios::binary);
  std::string text;
  if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in || in.bad()) {
    Log::Error(Log::Format("{0}: could not be read: {1}; it is left alone and not saved over", path_, SystemError()));
    unreadable_ = true;
    return;
  }

  Json document;
  try {
    document = JsonText::Parse(text, path_);
  } catch (const JsonTextError& e) {
    SetAside(e.reason());
    return;
  }
  if (!document.is_object()) {
    SetAside(Log::Format("expected an object of text values, got {0}", document.type_name()));
    return;
  }
  // All values are checked before any is stored, so a file with one wrong value leaves values_
  // empty rather than half filled.
  for (const auto& [key, value] : document.items()) {
    if (!value.is_string()) {
      SetAside(Log::Format("{0}: expected a text value, got {1}", Shown(Json(key)), Shown(value)));
      return;
    }
  }
  for (const auto& [key, value] : document.items()) values_.emplace(key, value.get<std::string>());
}

// Moves the bad file out of the way so that a later Save() may write to path_. problem is the
// reason that goes into the single error line.
void FilePreferenceStore::SetAside(const std::string& problem) {
  std::string aside;
  std::error_code error;
  for (int n = 1; n < 1000; ++n) {
    const std::string candidate = path_ + ".bad-" + std::to_string(n);
    // rename() would replace an existing file, so only a name known to be free is taken: with
    // .bad-1 present, .bad-2 is used. A name whose lookup fails is skipped, and after 999 tries
    // aside stays empty.
    if (!fs::exists(candidate, error) && !error) {
      aside = candidate;
      break;
    }
  }
  if (!aside.empty() && std::rename(path_.c_str(), aside.c_str()) == 0) {
    setAsidePath_ = aside;
    Log::Error(Log::Format("{0}: {1}; kept as {2}, starting with no preferences", path_, problem, aside));
    return;
  }
  // Saving over a file that could not be moved would lose it: keep it and save nothing.
  unreadable_ = true;
  Log::Error(Log::Format("{0}: {1}; it could not be set aside ({2}), so it is left alone and not saved over", path_,
                         problem, aside.empty() ? "no free name" : SystemError()));
}

bool FilePreferenceStore::Save() {
  if (unreadable_) {
    Log::Error(Log::Format("{0}: not saved: the file there could not be read at start, and is kept as it is", path_));
    return false;
  }
  if (!dirty_) return true;
  if (savingHeld_) {
    saveWanted_ = true;
    return true;
  }
  Json document = Json::object();
  for (const auto& [key, value] : values_) document[key] = value;
  // Bytes that are not UTF-8 cannot go into JSON text; they are written as U+FFFD.
  if (!WriteReplacing(document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n")) return false;
  dirty_ = false;
  return true;
}

void FilePreferenceStore::HoldSaving(bool held) {
  savingHeld_ = held;
  if (held || !saveWanted_) return;
  saveWanted_ = false;
  Save();
}

bool FilePreferenceStore::WriteReplacing(const std::string& text) {
  const fs::path file(path_);
  const fs::path directory = file.has_parent_path() ? file.parent_path() : fs::path(".");
  std::error_code made;
  fs::create_directories(directory, made);

  const std::string temporary = path_ + ".tmp";
  auto fail = [&](const char* step) {
    Log::Error(Log::Format("{0}: not saved: {1} {2}: {3}", path_, step, temporary, SystemError()));
    ::unlink(temporary.c_str());
    return false;
  };

  // A file left there by a crashed save, or anything put there on purpose (a link to a file
  // elsewhere), is removed rather than written through; O_EXCL then makes a fresh file or fails.
  // Only what is there is removed: on a read-only disk unlinking nothing fails too, and the
  // line would then blame a stale file that never was.
  struct stat there {};
  if (::lstat(temporary.c_str(), &there) == 0 && ::unlink(temporary.c_str()) != 0 && errno != ENOENT)
    return fail("could not remove the stale");
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return fail("could not create");
  if (!WriteAll(fd, text)) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return fail("could not write");
  }
  if (::fsync(fd) != 0) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return fail("could not sync");
  }
  if (::close(fd) != 0) return fail("could not close");

  if (beforeReplaceHook) beforeReplaceHook();

  if (std::rename(temporary.c_str(), path_.c_str()) != 0) return fail("could not rename into place");

  // The rename lives in the directory: sync it too, or a power cut may bring back the old file.
  const int directoryFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directoryFd < 0 || ::fsync(directoryFd) != 0) {
    Log::Warning(Log::Format("{0}: saved, but its directory could not be synced: {1}", path_, SystemError()));
  }
  if (directoryFd >= 0) ::close(directoryFd);
  return true;
}
