#include "game/boat/water_level.h"

#include <cstring>

namespace trawler {

float WaterLevel::of(const engine::Collider& volume) {
  const engine::Transform& t = volume.transform();
  const unsigned changes = t.changeCount();
  const engine::ShapeFields fields = volume.shapeFields();
  // The parent too: a move to another parent can leave the sum of the chain's counts as it was.
  if (volume_.get() == &volume && parent_ == t.parent() && changes_ == changes &&
      std::memcmp(&center_, &volume.center, sizeof center_) == 0 && fields_ == fields)
    return level_;
  volume_ = &volume;
  parent_ = t.parent();
  changes_ = changes;
  center_ = volume.center;
  fields_ = fields;
  level_ = volume.bounds().max.y;
  return level_;
}

}  // namespace trawler
