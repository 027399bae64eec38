/*
 * Builds the scratch asset folder that CoreScene's tests load from: three JSON layouts and the
 * click sound, put in place on the first call of Assets().
 */
#include "core_scene.h"

#include <filesystem>

namespace {
// The end panel's home button sits inside a background, as in the real layout.
const char* kEndPanel = R"({
  "name": "EndPanelLayout",
  "rect": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [720, 1280] },
  "children": [
    { "name": "bg",
      "rect": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [720, 1280] },
      "children": [
        { "name": "home",
          "rect": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                    "anchoredPosition": [100, 100], "sizeDelta": [200, 100] },
          "components": [ { "type": "Image" }, { "type": "Button" } ] }
      ] }
  ]
})";

// The root's name differs from the file's, so a test can tell which of them an opened panel takes.
// The offset and scale differ from zero and one so that a lost placement shows.
const char* kTipPanel = R"({
  "name": "TipLayout",
  "rect": { "anchoredPosition": [10, 20], "scale": [0.5, 0.5] }
})";

const char* kStar = R"({
  "name": "star-layout",
  "rect": { "anchoredPosition": [12, -8], "scale": [0.25, 0.25], "sizeDelta": [40, 40] }
})";
}  // namespace

const TestAssetRoot& CoreScene::Assets() {
  static const TestAssetRoot root;
  // A local static is initialised once, so later calls skip the writing and just return the root.
  static const bool written = [] {
    root.Write("Prefabs/UI/EndPanel.json", kEndPanel);
    root.Write("Prefabs/UI/TipPanel.json", kTipPanel);
    root.Write("Prefabs/Battle/Star.json", kStar);
    // copy_file does not create missing folders, so Audio has to exist first.
    std::filesystem::create_directories(root.path() / "Audio");
    std::filesystem::copy_file(std::string(TILERISE_SOURCE_ASSETS) + "/Audio/buttonClick.wav",
                               root.path() / "Audio/buttonClick.wav");
    return true;
  }();
  (void)written;
  return root;
}
