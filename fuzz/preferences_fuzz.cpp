// The input as prefs.json, read as start-up reads it: the store holds what the file holds or
// starts empty with the file set aside. Whatever it holds, once saved it reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "platform/system/file_preference_store.h"
#include "scratch_assets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = (ScratchAssets::instance().EmptyFolder("data") / "prefs.json").string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  FilePreferenceStore store(path);
  store.SetString("FUZZ_SAVED", "1");  // so that the save writes
  if (!store.Save()) std::abort();
  const FilePreferenceStore again(path);
  if (again.values() != store.values() || !again.setAsidePath().empty()) std::abort();
  return 0;
}
