#include "platform/system/asset_root.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {
struct Layout {
  const char* what;
  std::vector<std::string> folders;  // made under the scratch prefix
  std::vector<std::string> files;    // likewise
  const char* expected;              // under the prefix; empty: the source tree's assets
};

// The program lies in <prefix>/bin, as cmake --install and the package put it.
TEST(AssetRootTest, BesideTheProgramThenTheInstalledTreeThenTheSourceTree) {
  const std::vector<Layout> layouts = {
      {"unpacked by hand", {"bin/assets", "share/tilerise/assets"}, {}, "bin/assets"},
      {"installed under a prefix", {"bin", "share/tilerise/assets"}, {}, "share/tilerise/assets"},
      {"a build folder", {"bin", "share/other/assets"}, {}, ""},
      {"files that are no folders", {"bin", "share/tilerise"}, {"bin/assets", "share/tilerise/assets"}, ""},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.what);
    ScratchDirectory prefix;
    const fs::path root(prefix.path());
    for (const std::string& folder : layout.folders) fs::create_directories(root / folder);
    for (const std::string& file : layout.files) prefix.Write(file, "not a folder");
    const fs::path expected = *layout.expected ? root / layout.expected : fs::path(TILERISE_SOURCE_ASSETS);
    EXPECT_EQ(AssetRoot::DefaultFor(root / "bin/"), expected);
  }
}
}  // namespace
