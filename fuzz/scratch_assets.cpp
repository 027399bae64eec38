/*
 * Copies the assets into a fresh temporary folder, roots the shared loader there, and removes the
 * folder again on destruction.
 */
#include "scratch_assets.h"

#include <fstream>
#include <stdexcept>

#include <stdlib.h>

#include "error_line_check.h"
#include "platform/resources/resources.h"

namespace fs = std::filesystem;

ScratchAssets& ScratchAssets::instance() {
  static ScratchAssets scratch;
  return scratch;
}

ScratchAssets::ScratchAssets() {
  std::string pattern = (fs::temp_directory_path() / "tilerise-fuzz-XXXXXX").string();
  // mkdtemp fills in the X's in place, so afterwards `pattern` holds the real folder name.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder in " + pattern);
  base_ = pattern;
  root_ = base_ / "assets";
  fs::copy(Resources::DefaultRoot(), root_, fs::copy_options::recursive);
  Resources::instance().SetRoot(root_);
  ErrorLineCheck::Install();
}

ScratchAssets::~ScratchAssets() {
  // The error_code overload keeps a failed removal from throwing out of a destructor.
  std::error_code ignored;
  fs::remove_all(base_, ignored);
}

fs::path ScratchAssets::Write(const std::string& relative, const std::uint8_t* data, std::size_t size) const {
  fs::path file = root_ / relative;
  // The stream is a temporary, closed at the end of this statement, so the bytes are written out
  // before the loader is rooted again.
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Resources::instance().SetRoot(root_);
  return file;
}

fs::path ScratchAssets::EmptyFolder(const std::string& name) const {
  fs::path folder = base_ / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}
