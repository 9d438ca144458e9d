#pragma once
// The process-wide registry of paths by name. A WaypointManager object collects the paths placed directly
// under it when it is created and empties the registry when it is destroyed with its scene.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
}

namespace trawler {

class PathManager;

class WaypointManager : public engine::ComponentOf<WaypointManager> {
 public:
  static std::map<std::string, engine::Ref<PathManager>, std::less<>> Paths;

  // Registers a path under its name, with every "(Clone)" removed from the object's name first. A name
  // already registered, or an object with no PathManager on it or its children, is logged and skipped.
  static void AddPath(engine::SceneObject& path);
  // The registered path of that name while it lives, or null.
  static PathManager* Find(std::string_view name);

 protected:
  void onCreate() override;
  void onDestroy() override;
};

}  // namespace trawler
