#include "engine/runtime/data_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

bool holdsData(const fs::path& folder) {
  std::error_code ec;
  return fs::is_directory(folder / "levels", ec);
}

// Whether `path` lies inside `folder`, both made absolute with links resolved.
bool inside(const fs::path& path, const fs::path& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  const fs::path p = fs::weakly_canonical(path, ec);
  if (ec) return false;
  const fs::path f = fs::weakly_canonical(folder, ec);
  if (ec) return false;
  const fs::path rel = p.lexically_relative(f);
  return !rel.empty() && *rel.begin() != "..";
}

fs::path runningProgram() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe;
}

}  // namespace

DataFolderPlaces DataFolderPlaces::ofThisProgram() {
  DataFolderPlaces p;
  if (const char* v = std::getenv("TRAWLER_DATA_DIR"); v && *v) p.variable = v;
  p.program = runningProgram();
  p.installedFromProgram = TRAWLER_DATA_FROM_PROGRAM;
  p.buildFolder = TRAWLER_BUILD_FOLDER;
  p.sourceData = TRAWLER_SOURCE_DATA;
  return p;
}

DataFolderSearch findDataFolder(const DataFolderPlaces& places) {
  DataFolderSearch s;
  auto tryPlace = [&](const fs::path& folder) {
    s.looked.push_back(folder);
    if (holdsData(folder)) s.found = folder;
    return s.found.has_value();
  };
  // A folder named by the player is the only one tried: a wrong one is said, not passed over.
  if (places.variable) {
    tryPlace(*places.variable);
    return s;
  }
  if (!places.program.empty()) {
    if (tryPlace((places.program.parent_path() / places.installedFromProgram).lexically_normal())) return s;
    // The source tree serves only a program that sits in its build folder, never an installed one.
    if (inside(places.program, places.buildFolder) && tryPlace(places.sourceData)) return s;
  }
  return s;
}

DataFolderSearch findDataFolder() {
  return findDataFolder(DataFolderPlaces::ofThisProgram());
}

std::string DataFolderSearch::problem() const {
  if (found) return {};
  std::string where;
  for (std::size_t i = 0; i < looked.size(); ++i)
    where += (i == 0 ? "" : i + 1 == looked.size() ? " and " : ", ") + looked[i].string();
  if (where.empty()) where = "no place (the program's own path is unknown)";
  return "cannot find the game's data (a folder holding levels/); looked in " + where +
         ". Reinstall the game, or set TRAWLER_DATA_DIR to its data folder.";
}

}  // namespace engine
