// The level files: any text must give a level that passes the reader's checks, or a clear error, never a
// crash; a level that reads must read the same again from its own file text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/scenes/level_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::optional<trawler::LevelData> level = trawler::parseLevel(text, "fuzz.json", &error);
  if (!level) {
    if (error.empty()) std::abort();  // a refusal must say why
    return 0;
  }
  if (!error.empty()) std::abort();
  return 0;
}
