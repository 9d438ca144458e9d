#pragma once
// Looking ahead: manoeuvres of 3.2 s run on the model, each scored by the time it takes to get there (by the
// route beyond its end), how near it passes obstacles, and spots it would take too early; a collision rules
// one out, later ones less so than sooner ones when nothing else is left.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/autopilot/boat_model.h"
#include "app/autopilot/chart.h"
#include "app/autopilot/routes.h"

namespace trawler::app::pilot {

struct Task {
  const Hull* hull = nullptr;
  const Chart* chart = nullptr;
  const Route* route = nullptr;  // to the goal
  const Route* after = nullptr;  // on from the spot, when known
  BoatState start;
  float yawBias = 0.0f;
  bool toDock = false;
  Disc target;  // the spot, when not docking
  Dock dock;
  float readyIn = 0.0f;  // seconds until a spot may be entered without losing it to the release
  std::vector<Disc> spots;
};

inline constexpr float kStep = 0.1f;  // seconds per model step
inline constexpr int kSteps = 32;
inline constexpr float kCollision = 1.0e4f;

struct Discs {
  glm::vec2 c[3];
};

// One manoeuvre as it unfolds.
struct Run {
  BoatState s;
  float elapsed = 0.0f;
  float extra = 0.0f;    // for passing near obstacles and through spots that should be kept out of
  unsigned shunned = 0;  // spots already charged for
  bool done = false;
  float cost = 0.0f;
};

class Rollout {
 public:
  explicit Rollout(const Task& t) : t_(t) {}

  // Runs up to `n` steps with the controls `c`; stops early when the manoeuvre ends (a hit, a collision).
  void run(Run& r, const Controls& c, int n) const;

  // The score of a manoeuvre that has run its course: if it got there, then; else the time still to go.
  float score(const Run& r) const;

  // While the anchor holds (or the boat waits to haul): brake, and turn the bow or the stern the way out.
  Controls stopping(const BoatState& s) const;

 private:
  static void end(Run& r, float cost);
  float clearanceOf(const Discs& d, float ahead) const;
  // The anchor drops on the spot: the boat brakes (and must not run onto anything meanwhile); the leg after
  // it counts as the route's table counts it where the boat got in.
  float arrive(const Run& r) const;

  const Task& t_;
};

// A manoeuvre: the controls for each fifth of a second of the look-ahead.
inline constexpr int kStepsPerSlice = 2;
inline constexpr int kSlices = kSteps / kStepsPerSlice;
using Manoeuvre = std::array<Controls, kSlices>;

float scoreOf(const Task& t, const Manoeuvre& mv);

// A small generator of its own, so that the pilot never draws from the game's dice.
struct Dice {
  std::uint32_t state = 0x9E3779B9u;
  int below(int n) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(n));
  }
};

// Tries the last best manoeuvre, steady ones, ones that change once at some moment (to brake late, say, or to
// turn in), and variations of the best so far; keeps the cheapest in `best`.
void plan(const Task& t, Manoeuvre& best, Dice& dice);

// A boat that sits still with nothing to wait for gets way on, ahead or astern, whichever serves better, with
// the wheel over toward the goal: standing still it can neither turn nor see a better way.
std::optional<Manoeuvre> getWayOn(const Task& t);

}  // namespace trawler::app::pilot
