/*
 * Adds a kill operation to the scenery mover, and a loop countdown with a parking place to the car
 * mover, on top of TweenedMover.
 */
#include "game/paths/ho_move.h"

#include "engine/core/operations.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_engine.h"

namespace trawler {

void hoMove::Kill() {
  if (engine::TweenEngine* t = tweens()) t->stopAll(object());
}

bool hoMove::receive(std::string_view op, const engine::Value& v) {
  static const engine::Operations<hoMove> ops{{"Kill", &hoMove::Kill}};
  // Operations not listed here fall through to the base mover.
  return ops.call(*this, op, v) || TweenedMover::receive(op, v);
}

void hoMoveCar::loopEnded() {
  --numberOfLoop;
  if (numberOfLoop > 0) return;
  looptype = LoopType::none;
  setEnabled(false);
}

void hoMoveCar::restedAtEnd() {
  transform().setPosition(kParkingPlace);
}

}  // namespace trawler
