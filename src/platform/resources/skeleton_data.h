#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/ease.h"
#include "platform/base/vec.h"

class Sprite;

// A skeleton for UI effects, read from an animation file of assets/Anim/ (the format is
// described in assets/Anim/README.md) by SkeletonReader: parts drawn as sprites, each placed
// relative to its parent part, and named animations that key the parts' position, rotation,
// scale, alpha and sprite over time. Read-only once read, and shared by every player of the file.
class SkeletonData {
 public:
  struct Part {
    std::string name;
    int parent = -1;                 // an earlier part, or -1: placed from the skeleton's origin
    const Sprite* sprite = nullptr;  // none: the part only carries others
    Vec2 size;                       // of the rectangle drawn, in the part's own units
    Vec2 pivot{0.5f, 0.5f};          // the point of that rectangle put at the part's position, 0 to 1
    int order = 0;                   // draw order: lower first, ties in list order
    // The setup pose, which every channel that no animation keys keeps.
    Vec2 position;
    float rotation = 0;  // degrees, counter-clockwise
    Vec2 scale{1, 1};
    float alpha = 1;
  };
  // How a key goes on to the next: eased, or held until the next key (step).
  struct Curve {
    Ease ease = Ease::Linear;
    bool step = false;
  };
  template <class T>
  struct Key {
    float time = 0;
    T value{};
    Curve curve;
  };
  struct Timeline {
    int part = 0;
    std::vector<Key<Vec2>> position, scale;
    std::vector<Key<float>> rotation, alpha;
    std::vector<Key<const Sprite*>> sprite;  // always steps; null hides the part
  };
  struct Animation {
    std::string name;
    float duration = 0;
    std::vector<Timeline> timelines;
  };

  // The resource name it was read from ("Anim/blast.json"), for error lines.
  const std::string& fileName() const { return fileName_; }
  const std::vector<Part>& parts() const { return parts_; }
  // Part indices in the order they are drawn.
  const std::vector<int>& drawOrder() const { return drawOrder_; }
  const std::vector<Animation>& animations() const { return animations_; }
  // -1 or null when there is none of that name.
  int FindPart(std::string_view name) const;
  const Animation* FindAnimation(std::string_view name) const;

 private:
  friend class SkeletonReader;
  std::string fileName_;
  std::vector<Part> parts_;
  std::vector<int> drawOrder_;
  std::vector<Animation> animations_;
  // Owns what the parts and keys point at.
  std::vector<std::shared_ptr<Sprite>> sprites_;
};
