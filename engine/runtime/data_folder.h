#pragma once
// Where the game's data (the level files and the rest of share/trawler) is found, in this order:
// $TRAWLER_DATA_DIR when set; else the installed folder beside the program (../share/trawler from bin/, so an
// installed tree can be moved whole); else, for a program run from its build folder, the source tree's data/.
// A folder counts when it holds levels/. The search runs on every call: it is cheap, and tests change the
// variable while they run.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct DataFolderPlaces {
  std::optional<std::string> variable;         // $TRAWLER_DATA_DIR
  std::filesystem::path program;               // the running executable
  std::filesystem::path installedFromProgram;  // the data folder relative to the program's folder
  std::filesystem::path buildFolder;           // where the program was built
  std::filesystem::path sourceData;            // the source tree's data/
  // The places of this program: the environment, /proc/self/exe and the build's own figures.
  static DataFolderPlaces ofThisProgram();
};

struct DataFolderSearch {
  std::optional<std::filesystem::path> found;
  std::vector<std::filesystem::path> looked;  // every place tried, in order
  // One line for a player: what is missing, where the search looked, what to do.
  std::string problem() const;
};

DataFolderSearch findDataFolder(const DataFolderPlaces& places);
DataFolderSearch findDataFolder();

}  // namespace engine
