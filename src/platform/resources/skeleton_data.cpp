/*
 * Finds parts and animations by exact name, front to back; a returned animation pointer lives only
 * as long as its SkeletonData.
 */
#include "platform/resources/skeleton_data.h"

int SkeletonData::FindPart(std::string_view name) const {
  for (std::size_t i = 0; i < parts_.size(); ++i)
    if (parts_[i].name == name) return static_cast<int>(i);
  return -1;
}

const SkeletonData::Animation* SkeletonData::FindAnimation(std::string_view name) const {
  for (const Animation& a : animations_)
    if (a.name == name) return &a;
  return nullptr;
}
