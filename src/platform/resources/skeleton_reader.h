#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/resources/skeleton_data.h"

class Resources;

// An animation file that cannot be used; what() is one line "<file>: <JSON path>: <what is wrong>".
class SkeletonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Turns the JSON text of an animation file into a checked SkeletonData, its sprites loaded from
// `resources`. Any fault, a sprite that is not there included, throws one SkeletonError and
// nothing is kept.
class SkeletonReader {
 public:
  // `file` is the name error lines give ("Anim/blast.json").
  SkeletonReader(Resources& resources, std::string file);

  std::shared_ptr<const SkeletonData> Read(std::string_view text);

 private:
  void ReadPart(const nlohmann::json& v, const std::string& path);
  void SortDrawOrder();
  void ReadAnimation(const std::string& name, const nlohmann::json& v, const std::string& path);
  const Sprite* ReadSprite(const nlohmann::json& v, const std::string& path);
  SkeletonData::Timeline ReadTimeline(int part, const nlohmann::json& v, const std::string& path);
  template <class T, class ReadValue>
  void ReadKeys(const nlohmann::json& timeline, const char* channel, const std::string& timelinePath,
                std::vector<SkeletonData::Key<T>>& out, ReadValue readValue);

  Resources& resources_;
  std::string file_;
  std::shared_ptr<SkeletonData> made_;
  // The latest key of the animation being read, and where it was written.
  float lastKey_ = 0;
  std::string lastKeyPath_;
};
