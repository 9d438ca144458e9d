#include "game/boat/water_surface.h"

#include "engine/physics/collider.h"

namespace trawler {

void WaterSurface::onCreate() {
  // Boats float inside the volume; a solid collider would hold them on its top face instead.
  for (engine::Collider* c : object().getComponents<engine::Collider>()) c->isTrigger = true;
}

}  // namespace trawler
