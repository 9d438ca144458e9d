#pragma once
// The tweened path movers as scenes carry them: hoMove for scenery, hoMoveCar for traffic that runs a number
// of loops and then parks out of sight.
#include <glm/vec3.hpp>
#include <string_view>

#include "engine/core/value.h"
#include "game/paths/tweened_mover.h"

namespace trawler {

class hoMove : public engine::ComponentOf<hoMove, TweenedMover> {
 public:
  // Kills every tween of the object; the mover's routines go on until they next need the path tween.
  void Kill();

  bool receive(std::string_view op, const engine::Value& v) override;
};

class hoMoveCar : public engine::ComponentOf<hoMoveCar, TweenedMover> {
 public:
  // Where a car goes when its last pass ends: far out of sight.
  static constexpr glm::vec3 kParkingPlace{0.0f, 0.0f, 5000.0f};

  // Ends of the path left in loop mode: each end takes one; at 0 or less the mover switches to `none` and
  // this component is disabled (its routines go on), so one more pass runs and then the car parks.
  int numberOfLoop = 0;

 protected:
  void loopEnded() override;
  void restedAtEnd() override;
};

}  // namespace trawler
