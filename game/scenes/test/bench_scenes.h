#pragma once
// The benchmark scenes "BenchWater10", "BenchWater100" and "BenchWater1000": one level's worth of driving and
// sharks, equal but for the number of sharks, laid out from a fixed seed so that other engines can run the
// same work and compare (docs/performance.md describes the scene and its layout rule).
#include <array>
#include <string>

namespace engine {
class World;
}

namespace trawler {

inline constexpr std::array<int, 3> kBenchSharkCounts{10, 100, 1000};

// Placement of the spheres, boxes and sharks: a 64-bit Mersenne twister with this seed, whatever the run's
// own seed, so every run of a bench scene has the same layout.
inline constexpr unsigned long long kBenchLayoutSeed = 20240611ULL;
// The shared rectangle every placed object falls in, both ends included.
inline constexpr float kBenchMinX = -30.0f, kBenchMaxX = 70.0f;
inline constexpr float kBenchMinZ = -40.0f, kBenchMaxZ = 50.0f;
inline constexpr int kBenchSpheres = 20;
inline constexpr int kBenchBoxes = 30;

// "BenchWater<sharks>".
std::string benchSceneName(int sharks);

// Builds the bench scene with `sharks` sharks (the registered scenes use kBenchSharkCounts).
void buildBenchScene(engine::World& world, int sharks);

// Registers one scene per entry of kBenchSharkCounts after whatever the world has registered so far.
void registerBenchScenes(engine::World& world);

}  // namespace trawler
