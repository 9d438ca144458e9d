#include "game/paths/waypoint_manager.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/paths/path_manager.h"

namespace trawler {

std::map<std::string, engine::Ref<PathManager>, std::less<>> WaypointManager::Paths;

void WaypointManager::AddPath(engine::SceneObject& path) {
  std::string name = path.name();
  if (name.find("Clone") != std::string::npos) {
    static constexpr std::string_view kClone = "(Clone)";
    for (std::size_t at = name.find(kClone); at != std::string::npos; at = name.find(kClone))
      name.erase(at, kClone.size());
    path.setName(name);
  }
  if (Paths.contains(name)) {
    engine::log("Called AddPath() but Scene already contains Path " + name + ".");
    return;
  }
  PathManager* manager = path.getComponentInChildren<PathManager>();
  if (!manager) {
    engine::log("Called AddPath() but Transform " + name + " has no PathManager attached.");
    return;
  }
  Paths[name] = engine::Ref<PathManager>(manager);
}

PathManager* WaypointManager::Find(std::string_view name) {
  const auto it = Paths.find(name);
  return it == Paths.end() ? nullptr : it->second.get();
}

void WaypointManager::onCreate() {
  for (engine::Transform* child : transform().children()) AddPath(child->object());
  // The tweened movers play their paths on the world's tween engine, which the engine's owner creates for the
  // whole run and which always lets a new move replace a running one; a world without one is a setup fault.
  if (!world().services().tweens)
    engine::log("WaypointManager on " + object().name() +
                ": this world has no tween engine, so the hoMove movers on its paths will not move");
}

void WaypointManager::onDestroy() {
  Paths.clear();
}

}  // namespace trawler
