// The input as a recording given to --replay: either refused with one line naming the file and
// the line, or read; and a recording read is written out again to the same text it reads back
// as, as a recorder would write it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "error_line_check.h"
#include "platform/app/replay_file.h"
#include "scratch_assets.h"

namespace {

std::string Written(const ReplayFile& replay) {
  std::string text = replay.HeaderText();
  for (const ReplayFile::Event& event : replay.events) text += ReplayFile::EventLine(event);
  return text + ReplayFile::EndLine(replay.frames);
}

void WriteFile(const std::string& path, const char* data, std::size_t size) {
  std::ofstream(path, std::ios::binary).write(data, static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = (ScratchAssets::instance().EmptyFolder("replay") / "run.replay").string();
  WriteFile(path, reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<ReplayFile> replay = ReplayFile::Read(path, error);
  if (!replay) {
    if (error.rfind(path, 0) != 0) std::abort();  // the line names the file
    ErrorLineCheck::Check(error);
    return 0;
  }
  const std::string text = Written(*replay);
  WriteFile(path, text.data(), text.size());
  const std::optional<ReplayFile> again = ReplayFile::Read(path, error);
  if (!again || Written(*again) != text) std::abort();
  return 0;
}
