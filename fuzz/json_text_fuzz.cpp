// Any text through the one JSON parser every loader uses: either a document or one
// JsonTextError line, and the quote of a document is as short as error lines promise.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "error_line_check.h"
#include "platform/system/json_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const nlohmann::json document = JsonText::Parse(text, "fuzz.json");
    if (JsonText::Quote(document).size() > JsonText::kQuotedLength + 3) std::abort();
  } catch (const JsonTextError& e) {
    ErrorLineCheck::Check(e.what());
  }
  return 0;
}
