#pragma once
// The headless program's way to a window: the windowed program, `trawler-window`, installed beside it.
#include <string>

namespace trawler::app {

inline constexpr const char* kWindowProgramName = "trawler-window";

// Replaces this process with the windowed program beside it, handing on the same arguments. Returns only
// when that cannot be done, with the reason.
std::string runWindowProgram(char** argv);

}  // namespace trawler::app
