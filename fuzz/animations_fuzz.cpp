// The input as an animation file of Anim/, loaded as a skeletal animation graphic loads it:
// checked data or one error line, never a crash.
#include <cstddef>
#include <cstdint>

#include "platform/resources/resources.h"
#include "scratch_assets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScratchAssets::instance().Write("Anim/fuzz.json", data, size);
  Resources::instance().LoadSkeleton("Anim/fuzz");
  return 0;
}
