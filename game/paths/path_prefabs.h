#pragma once
// Paths and movers built from plain data, for the level builder (the level files' shape is in docs/paths.md).
//   auto built = buildWaypointManager(world, traffic.paths, &error);
//   addMover(boat, entry.mover, built->paths, &error);
// Each function checks its data first and, on a fault, returns null (or nullopt) with a message naming the
// path or the mover and the field, having built nothing.
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/tween/easing.h"
#include "game/paths/message_options.h"
#include "game/paths/mover_types.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace trawler {

class PathManager;
class PathMover;

struct PathData {
  std::string name;
  std::vector<glm::vec3> points;  // world positions of the waypoints, in travel order; at least 2
  // The route returns from its last waypoint to its first: the tweened movers on it close their path unless
  // their own data says otherwise.
  bool closed = false;
};

enum class MoverKind { hoMove, hoMoveCar, iMove };

struct WaypointMessage {
  std::string message;  // the operation called on the mover's object
  ValueType type = ValueType::None;
  std::string object;  // Object: the name of the scene object passed (found when the mover is built)
  std::string text;
  float num = 0.0f;
  glm::vec2 vect2{0.0f};
  glm::vec3 vect3{0.0f};
};

// A mover's settings. The defaults are the components' own, except that a mover built from data starts by
// itself (onStart). Settings that a kind does not have are ignored for it.
struct MoverData {
  MoverKind kind = MoverKind::hoMove;
  std::string path;
  float speed = 5.0f;
  TimeValue timeValue = TimeValue::speed;
  LoopType loop = LoopType::loop;
  std::vector<float> stops;                            // seconds per waypoint; missing ones are 0
  std::vector<std::vector<WaypointMessage>> messages;  // per waypoint; missing ones have none
  bool onStart = true;
  bool moveToPath = false;
  bool orientToPath = false;
  float sizeToAdd = 0.0f;
  engine::Ease ease = engine::Ease::Linear;
  int startPoint = 0;  // currentPoint
  std::string walkAnim, idleAnim;
  bool crossfade = false;
  // hoMove and hoMoveCar.
  PathType pathType = PathType::curved;
  std::optional<bool> closePath;  // unset: the path's own `closed`
  bool local = false;
  float lookAhead = 0.0f;
  Axis lockAxis = Axis::None;  // iMove: at most one axis
  Axis lockPosition = Axis::None;
  float carStartForWait = 0.0f;
  // hoMoveCar.
  int numberOfLoop = 0;  // a car runs max(numberOfLoop, 1) + 1 passes
  // iMove.
  float smoothRotation = 0.0f;
};

struct PathEntry {
  engine::Ref<PathManager> path;
  bool closed = false;
};
// The paths of one build by name. The registry (WaypointManager::Paths) fills only when the manager's
// creation hook runs, which a scene build defers to its end, so movers built in the same scene build look
// paths up here.
using PathTable = std::map<std::string, PathEntry, std::less<>>;

// The path object `data.name` under `parent` (or at the root): a PathManager and one child per point, named
// "WaypointStart", "Waypoint" … "Waypoint", "WaypointEnd", at the points' world positions.
engine::SceneObject* buildPath(engine::World& world, const PathData& data, engine::SceneObject* parent,
                               std::string* error);

struct BuiltPaths {
  engine::SceneObject* manager = nullptr;
  PathTable paths;
};
// The object "WaypointManager" with every path as its child and its WaypointManager component, which
// registers them. Path names must be unique.
std::optional<BuiltPaths> buildWaypointManager(engine::World& world, const std::vector<PathData>& paths,
                                               std::string* error);

// Adds a mover of data.kind to `object`, on the path named data.path: from `paths`, else from the registry.
PathMover* addMover(engine::SceneObject& object, const MoverData& data, const PathTable& paths,
                    std::string* error);
PathMover* addMover(engine::SceneObject& object, const MoverData& data, std::string* error);

// One mover of a level: the object that the level builder makes for it, and its settings.
struct TrafficMover {
  std::string name;  // the object's name
  std::string look;  // what the level builder shows for it ("boat", "figure", …); the builder checks it
  bool obstacle = false;  // tagged "Obstacle": the player's boat crashes into it
  std::optional<glm::vec3>
      position;  // where it stands before it starts (a moveToPath mover glides from here)
  float heading = 0.0f;
  MoverData mover;
};

struct TrafficData {
  std::vector<PathData> paths;
  std::vector<TrafficMover> movers;
};

// The waypoint manager with the paths, then one object per mover, made by `makeObject` (the level's prefab
// for its look), named, tagged, placed and given its mover. On a fault, what was built so far is destroyed.
bool buildTraffic(engine::World& world, const TrafficData& traffic,
                  const std::function<engine::SceneObject&(const TrafficMover&)>& makeObject,
                  std::string* error);

}  // namespace trawler
