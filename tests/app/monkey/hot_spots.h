#pragma once
// Where the monkey's taps land and whom its host answers go to: every active button of every registered
// scene, at its centre on the headless screen, and every object that takes one of the host's calls back.
// Found by building each scene once in an engine of its own, so the monkey follows the game as scenes change.
#include <string>
#include <vector>

namespace trawler::monkey {

struct Spot {
  std::string scene;
  std::string name;
  float x = 0, y = 0;
};

struct HostAnswer {
  std::string object;
  std::string method;
};

struct Playground {
  int width = 0, height = 0;        // the headless screen
  std::vector<std::string> scenes;  // every scene name, build order
  std::vector<Spot> spots;
  std::vector<HostAnswer> answers;
};

Playground discoverPlayground();

}  // namespace trawler::monkey
