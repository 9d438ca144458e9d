/*
 * Swaps the running process for the windowed program in the same directory, located through the
 * link to its own executable, so neither PATH nor the working directory matters.
 */
#include "app/window_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace trawler::app {

std::string runWindowProgram(char** argv) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "cannot find the windowed program (" + ec.message() + ")";
  const std::string program = (self.parent_path() / kWindowProgramName).string();
  argv[0] = const_cast<char*>(program.c_str());
  // On success execv does not return, so the next line is reached only on failure.
  execv(program.c_str(), argv);
  return "cannot start the windowed program " + program + " (" + std::strerror(errno) + ")";
}

}  // namespace trawler::app
