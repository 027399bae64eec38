// The input as a panel template, loaded and cloned as the game opens a panel: the template is
// either made, every field set and every Awake run, or refused with one error line, and the
// clone goes again with its engine.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/resources/resources.h"
#include "platform/resources/template.h"
#include "platform/scene/engine.h"
#include "scratch_assets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScratchAssets::instance().Write("Prefabs/UI/Fuzz.json", data, size);
  std::shared_ptr<const Template> made = Resources::instance().LoadTemplate("Prefabs/UI/Fuzz");
  if (!made) return 0;
  Engine engine;
  if (made->isScene()) made->InstantiateRoots(engine);
  else made->Instantiate(engine);
  return 0;
}
