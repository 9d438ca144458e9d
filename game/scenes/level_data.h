#pragma once
// A level as its data file describes it (data/levels/levelN.json, format in docs/levels.md).
#include <filesystem>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace trawler {

struct WaterData {
  glm::vec3 center{0.0f, -5.0f, 0.0f};
  glm::vec3 size{400.0f, 10.0f, 400.0f};  // the top of the box is the water level
  // WaterSurface fields; absent ones keep the component's defaults.
  std::optional<float> waveFreq1, waveXMotion1, waveYMotion1;
  std::optional<float> waveFreq2, waveXMotion2, waveYMotion2;
  std::optional<float> waveFreq3, waveXMotion3, waveYMotion3;
  std::optional<int> waterDragFactor;
};

struct SpotData {
  glm::vec3 position{0.0f};
  float radius = 3.0f;
};

struct ObstacleData {
  std::string kind;  // rock, buoy, wreck, pier
  glm::vec3 position{0.0f};
  glm::vec3 size{4.0f};
  float heading = 0.0f;
  int seed = 0;  // shapes rocks
};

struct FinishData {
  glm::vec3 position{0.0f};
  glm::vec3 size{12.0f, 6.0f, 12.0f};
  float heading = 0.0f;
};

struct SceneryData {
  std::string kind;  // island, lighthouse, figure, house, tree
  glm::vec3 position{0.0f};
  float heading = 0.0f;
  float scale = 1.0f;
};

struct LevelData {
  std::string file;
  int LevelTime = 150;
  int TargetFishCollection = 5;
  int SharksToGenerate = 0;
  glm::vec3 sharkTarget{20.0f, 0.0f, 5.0f};
  glm::vec3 boatStart{0.0f};
  float boatHeading = 0.0f;
  std::vector<WaterData> water;
  std::vector<SpotData> spots;
  std::vector<ObstacleData> obstacles;
  FinishData finish;
  std::vector<SceneryData> scenery;
  nlohmann::json paths = nlohmann::json::array();  // traffic: paths and movers, read by the path prefabs
  nlohmann::json movers = nlohmann::json::array();
};

// Reads and checks a level file. On failure returns nullopt and a message naming the file and the field.
std::optional<LevelData> loadLevelFile(const std::filesystem::path& file, std::string* error);
std::optional<LevelData> parseLevel(const std::string& text, const std::string& fileName, std::string* error);

// The folder of the level files: levels/ in the game's data folder (engine/runtime/data_folder.h).
std::filesystem::path levelDirectory();
std::filesystem::path levelFile(int level);

}  // namespace trawler
