// The headless script: any text must parse whole or stop at a line with a message, never crash; every parsed
// command carries a line number inside the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/script/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const long lines = static_cast<long>(std::count(text.begin(), text.end(), '\n')) + 1;
  trawler::app::ScriptError error;
  std::optional<trawler::app::Script> script = trawler::app::parseScript(text, &error);
  if (!script) {
    if (error.message.empty() || error.line < 1 || error.line > lines) std::abort();
    return 0;
  }
  for (const auto& command : script->commands)
    if (command.line < 1 || command.line > lines) std::abort();
  return 0;
}
