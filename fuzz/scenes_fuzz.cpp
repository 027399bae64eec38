// The input as the first scene, switched to as start-up switches to it: either the scene's
// roots are made (their first frame is not run: that is the game, not the loader) or the
// running scene stays as it was after one error line.
#include <cstddef>
#include <cstdint>

#include "platform/resources/resources.h"
#include "platform/resources/scene_loader.h"
#include "platform/scene/engine.h"
#include "scratch_assets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScratchAssets::instance().Write("Scenes/Main.json", data, size);
  Engine engine;
  SceneLoader::Load(engine, Resources::instance(), "Scenes/Main");
  return 0;
}
