// The input as the language table Json/cf_lang, read when the first text is looked up: every
// lookup gives a text (the row's, English's, or the id) whatever the table holds.
#include <cstddef>
#include <cstdint>

#include "lang/lang.h"
#include "scratch_assets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScratchAssets::instance().Write("Json/cf_lang.json", data, size);
  Lang::Reset();
  for (int id = 0; id < 4; ++id) Lang::GetFormat(id, "7");
  Lang::GetStringLang("English=Play|French=Jouer");
  return 0;
}
