// Cloning a template is what every tile, panel and effect costs when it appears: it has to stay
// far below a frame, since a board refill clones dozens of tiles at once.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include <stdlib.h>

#include "platform/resources/resources.h"
#include "platform/resources/template.h"
#include "platform/resources/template_reader.h"
#include "platform/scene/component_fields.h"
#include "platform/scene/engine.h"
#include "platform/system/log.h"
#include "platform/ui/graphic.h"

namespace fs = std::filesystem;

namespace {
// A component with the reference fields a real panel has: a target object and a graphic.
class BenchLink : public Component {
 public:
  Ref<SceneObject> target;
  Ref<Graphic> graphic;
};
const auto registered = ComponentRegistry::Define<BenchLink>("BenchLink")
                            .field("target", &BenchLink::target)
                            .field("graphic", &BenchLink::graphic);

// Ten objects: a panel with a title, a frame of three buttons with labels, and a close button.
constexpr const char* kPanel = R"({
  "name": "Panel",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "FadeGroup", "alpha": 0.9}, {"type": "Graphic", "color": "#202040e0"},
                 {"type": "BenchLink", "target": "Frame/Ok", "graphic": "Title"}],
  "children": [
    {"name": "Title", "rect": {"anchoredPosition": [0, 400], "sizeDelta": [500, 90]},
     "components": [{"type": "Graphic", "color": "#ffffff"}]},
    {"name": "Frame", "rect": {"sizeDelta": [600, 600]}, "components": [{"type": "Graphic"}], "children": [
      {"name": "Ok", "rect": {"anchoredPosition": [0, 150]}, "components": [{"type": "Graphic"}],
       "children": [{"name": "Label", "components": [{"type": "Graphic", "raycastTarget": false}]}]},
      {"name": "Retry", "components": [{"type": "Graphic"}],
       "children": [{"name": "Label", "components": [{"type": "Graphic", "raycastTarget": false}]}]},
      {"name": "Home", "rect": {"anchoredPosition": [0, -150]}, "components": [{"type": "Graphic"}],
       "children": [{"name": "Label", "components": [{"type": "Graphic", "raycastTarget": false}]}]}]},
    {"name": "Close", "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "scale": [0.8, 0.8]},
     "components": [{"type": "Graphic"}, {"type": "BenchLink", "target": "", "graphic": ""}]}]
})";

class BenchAssets {
 public:
  BenchAssets() {
    std::string pattern = (fs::temp_directory_path() / "tilerise-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    root = pattern;
    fs::create_directories(root / "Prefabs");
    std::ofstream(root / "Prefabs/Panel.json") << kPanel;
  }
  ~BenchAssets() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path root;
};

void CloneTenObjectTemplate(benchmark::State& state) {
  BenchAssets assets;
  Resources resources(assets.root);
  auto panel = resources.LoadTemplate("Prefabs/Panel");
  if (!panel || panel->nodes().size() != 10) {
    state.SkipWithError("the panel template did not load as ten objects");
    return;
  }
  Engine engine;
  SceneObject* canvas = engine.CreateObject("Canvas");
  // Clones made per frame before the frame ends and frees them: a board refill is under 100
  // panels' worth of objects, 1000 shows how it holds up in a crowded scene.
  const int perFrame = static_cast<int>(state.range(0));
  int made = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(panel->Instantiate(engine, canvas));
    if (++made == perFrame) {
      // Freeing is the end of the frame's work, not the clone's.
      state.PauseTiming();
      for (int i = canvas->childCount() - 1; i >= 0; --i) canvas->child(i)->Destroy();
      engine.Frame(1.f / 60);
      made = 0;
      state.ResumeTiming();
    }
  }
  state.counters["objects"] = 10;
}
BENCHMARK(CloneTenObjectTemplate)->ArgName("perFrame")->Arg(100)->Arg(1000);

// Loading is once per template per run; this is its cost for the same ten objects.
void ReadTenObjectTemplate(benchmark::State& state) {
  BenchAssets assets;
  Resources resources(assets.root);
  for (auto _ : state) {
    TemplateReader reader(resources, "Prefabs/Panel.json");
    benchmark::DoNotOptimize(reader.Read(kPanel));
  }
}
BENCHMARK(ReadTenObjectTemplate);
}  // namespace
