#pragma once
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include <stdlib.h>

// A throwaway asset root for one test: files are written into a fresh temporary folder that is
// removed again afterwards.
class TestAssetRoot {
 public:
  TestAssetRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tilerise-assets-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
  }
  ~TestAssetRoot() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TestAssetRoot(const TestAssetRoot&) = delete;
  TestAssetRoot& operator=(const TestAssetRoot&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // `relative` has its extension ("Prefabs/UI/Button.json").
  void Write(const std::string& relative, std::string_view text) const {
    std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  // A small square picture, enough for a sprite field.
  void WriteSvg(const std::string& relative) const {
    Write(relative,
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/></svg>)");
  }

 private:
  std::filesystem::path path_;
};
