#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

// What the fuzz targets of files stand on: a copy of the shipped assets in a temporary folder of
// the process's own, the running game's loader rooted there, and the engine log silenced but for
// the check of its error lines (ErrorLineCheck). A
// target writes its input over the file its loader reads, as a player's or a packager's broken
// file would be.
class ScratchAssets {
 public:
  // Made on first use, once per process; removed when the process ends normally.
  static ScratchAssets& instance();
  ~ScratchAssets();
  ScratchAssets(const ScratchAssets&) = delete;
  ScratchAssets& operator=(const ScratchAssets&) = delete;

  const std::filesystem::path& root() const { return root_; }
  // Writes the bytes to `relative` under the root ("Json/cf_lang.json") and drops the loader's
  // cached resources, so that the next load reads this file and not the one before it.
  std::filesystem::path Write(const std::string& relative, const std::uint8_t* data, std::size_t size) const;
  // A folder of the process's own outside the asset copy, emptied on every call.
  std::filesystem::path EmptyFolder(const std::string& name) const;

 private:
  ScratchAssets();

  std::filesystem::path base_;
  std::filesystem::path root_;
};
