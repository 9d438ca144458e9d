/*
 * Turns plain traffic data into scene objects: paths with their waypoints, a manager above them,
 * and movers that follow them. Data is checked before the objects or components it describes are
 * added, so a refused path or mover adds nothing of its own. buildTraffic runs the whole chain,
 * building the paths first because movers are tied to them by name, and it takes its work back
 * when a mover fails. Faults come back as a message through `error`, which may be null.
 */
#include "game/paths/path_prefabs.h"

#include <cmath>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/paths/ho_move.h"
#include "game/paths/i_move.h"
#include "game/paths/path_manager.h"
#include "game/paths/waypoint_manager.h"

namespace trawler {
namespace {

// Returns false so that a check can report and leave in one statement.
bool fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

bool finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Two points are the least a path may have, the same minimum that PathMover::takePath demands when
// a move starts.
bool checkPath(const PathData& data, std::string* error) {
  const std::string who = "path " + (data.name.empty() ? std::string("(no name)") : "'" + data.name + "'");
  if (data.name.empty()) return fail(error, who + ": needs a name");
  if (data.points.size() < 2)
    return fail(error, who + ": needs at least 2 points, has " + std::to_string(data.points.size()));
  for (std::size_t i = 0; i < data.points.size(); ++i)
    if (!finite(data.points[i]))
      return fail(error, who + ": point " + std::to_string(i) + " is not a finite position");
  return true;
}

int axisCount(Axis a) {
  return static_cast<int>(hasAxis(a, Axis::X)) + static_cast<int>(hasAxis(a, Axis::Y)) +
         static_cast<int>(hasAxis(a, Axis::Z));
}

// Everything addMover checks before it adds anything; fills the message records and resolves message objects.
bool checkMover(engine::SceneObject& object, const MoverData& d, std::size_t waypointCount,
                std::vector<MessageOptions>& records, std::string* error) {
  const std::string who = "mover " + object.name() + ": ";
  const bool timeMode = d.timeValue == TimeValue::time;
  // The finite test is needed because NaN compares false with everything and would pass the range
  // tests. A speed of 0 is accepted as a duration but refused as units per second.
  if (!std::isfinite(d.speed) || d.speed < 0.0f || (!timeMode && d.speed == 0.0f))
    return fail(error, who + "speed must be " +
                           (timeMode ? "0 or more seconds" : "above 0 units per second") + ", got " +
                           std::to_string(d.speed));
  // Fewer stops than waypoints are fine, more are refused: 3 stops fit a path of 5 waypoints, 6 do
  // not.
  if (d.stops.size() > waypointCount)
    return fail(error, who + "has " + std::to_string(d.stops.size()) + " stops for " +
                           std::to_string(waypointCount) + " waypoints");
  for (std::size_t i = 0; i < d.stops.size(); ++i)
    if (!std::isfinite(d.stops[i]) || d.stops[i] < 0.0f)
      return fail(error, who + "stop " + std::to_string(i) + " must be 0 or more seconds");
  if (d.messages.size() > waypointCount)
    return fail(error, who + "has messages for " + std::to_string(d.messages.size()) +
                           " waypoints, the path has " + std::to_string(waypointCount));
  // The negative test must come first, since the cast would turn -1 into a huge index.
  if (d.startPoint < 0 || static_cast<std::size_t>(d.startPoint) >= waypointCount)
    return fail(error, who + "startPoint " + std::to_string(d.startPoint) + " is not a waypoint of its path");
  if (!std::isfinite(d.sizeToAdd)) return fail(error, who + "sizeToAdd must be a finite number");
  if (!std::isfinite(d.lookAhead) || d.lookAhead < 0.0f || d.lookAhead > 1.0f)
    return fail(error, who + "lookAhead must lie in 0 … 1 (a share of the path's length)");
  if (!std::isfinite(d.carStartForWait) || d.carStartForWait < 0.0f)
    return fail(error, who + "carStartForWait must be 0 or more seconds");
  if (!std::isfinite(d.smoothRotation) || d.smoothRotation < 0.0f)
    return fail(error, who + "smoothRotation must be 0 or more seconds");
  // iMove stores a single AxisLock, so a second axis in the mask would be lost in singleAxis.
  if (d.kind == MoverKind::iMove && axisCount(d.lockAxis) > 1)
    return fail(error, who + "an iMove locks at most one rotation axis");

  records.clear();
  // No messages at all leaves `records` empty, and takePath then skips setting up messages.
  if (d.messages.empty()) return true;
  // There is one record per waypoint, even where the data lists fewer. With 5 waypoints and
  // messages for the first 2, records 2 to 4 each get a blank entry.
  records.resize(waypointCount);
  for (std::size_t w = 0; w < waypointCount; ++w) {
    MessageOptions& record = records[w];
    const std::vector<WaypointMessage> none;
    const std::vector<WaypointMessage>& list = w < d.messages.size() ? d.messages[w] : none;
    if (list.empty()) record.AddBlank();
    for (const WaypointMessage& m : list) {
      if (m.message.empty())
        return fail(error, who + "a message of waypoint " + std::to_string(w) + " has no name");
      engine::SceneObject* argument = nullptr;
      if (m.type == ValueType::Object) {
        // The name is resolved now, so the object must exist before the mover is added. In
        // buildTraffic a message can't rely on a mover that comes later in the list.
        argument = object.world().findAny(m.object);
        if (!argument)
          return fail(error, who + "message " + m.message + " at waypoint " + std::to_string(w) +
                                 " names the object '" + m.object + "', which the scene does not have");
      }
      // These lists run in parallel: each message adds one entry to every list, whatever its type,
      // so that one index finds all its parts. Leaving out a push would shift the values of later
      // messages.
      record.message.push_back(m.message);
      record.type.push_back(m.type);
      record.obj.emplace_back(argument);
      record.text.push_back(m.text);
      record.num.push_back(m.num);
      record.vect2.push_back(m.vect2);
      record.vect3.push_back(m.vect3);
    }
  }
  return true;
}

// Sets what all kinds of mover share. It trusts its input, so checkMover must have accepted the
// data for this same path. `records` is taken by value and moved in, which leaves the caller's
// list spent.
void applyCommon(PathMover& m, const MoverData& d, PathManager& path, std::vector<MessageOptions> records) {
  m.pathContainer = &path;
  m.onStart = d.onStart;
  m.moveToPath = d.moveToPath;
  m.orientToPath = d.orientToPath;
  m.sizeToAdd = d.sizeToAdd;
  m.StopAtPoint = d.stops;
  m._messages = std::move(records);
  m.timeValue = d.timeValue;
  m.speed = d.speed;
  m.easetype = d.ease;
  m.looptype = d.loop;
  // Fills the list at once; takePath copies it afresh when a move starts.
  m.waypoints = path.waypoints;
  m.currentPoint = d.startPoint;
  m.walkAnim = d.walkAnim;
  m.idleAnim = d.idleAnim;
  m.crossfade = d.crossfade;
}

void applyTweened(TweenedMover& m, const MoverData& d, bool pathClosed) {
  m.pathtype = d.pathType;
  // The mover's own setting wins, even when it is false; the path's closed flag counts only when
  // the mover leaves it out.
  m.closePath = d.closePath.value_or(pathClosed);
  m.local = d.local;
  m.lookAhead = d.lookAhead;
  m.lockAxis = d.lockAxis;
  m.lockPosition = d.lockPosition;
  m.carStartForWait = d.carStartForWait;
}

// Takes the first axis set, in the order X, Y, Z. After checkMover at most one is set, so the
// order decides nothing for movers built here.
AxisLock singleAxis(Axis a) {
  if (hasAxis(a, Axis::X)) return AxisLock::X;
  if (hasAxis(a, Axis::Y)) return AxisLock::Y;
  if (hasAxis(a, Axis::Z)) return AxisLock::Z;
  return AxisLock::none;
}

}  // namespace

// Checks the data before creating anything, so a null result leaves the world as it was.
engine::SceneObject* buildPath(engine::World& world, const PathData& data, engine::SceneObject* parent,
                               std::string* error) {
  if (!checkPath(data, error)) return nullptr;
  engine::SceneObject& path = world.createObject(data.name, parent);
  PathManager& manager = path.addComponent<PathManager>();
  const std::size_t n = data.points.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Three points are named WaypointStart, Waypoint and WaypointEnd. Inner waypoints share one
    // name, so a name does not identify them.
    const char* name = i == 0 ? "WaypointStart" : i + 1 == n ? "WaypointEnd" : "Waypoint";
    engine::SceneObject& waypoint = world.createObject(name, &path);
    waypoint.transform().setPosition(data.points[i]);
    // The order of this list is the order of travel, so it has to follow the order of the points.
    manager.waypoints.emplace_back(&waypoint.transform());
  }
  return &path;
}

std::optional<BuiltPaths> buildWaypointManager(engine::World& world, const std::vector<PathData>& paths,
                                               std::string* error) {
  // All paths are checked before the first object is made. A failure therefore leaves nothing
  // behind, and buildPath below, repeating the same check, has no reason to return null.
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (!checkPath(paths[i], error)) return std::nullopt;
    // Movers find paths by name, and a second entry of the same name would replace the first in
    // the table.
    for (std::size_t j = 0; j < i; ++j)
      if (paths[j].name == paths[i].name) {
        fail(error, "path '" + paths[i].name + "': two paths have this name");
        return std::nullopt;
      }
  }
  BuiltPaths built;
  built.manager = &world.createObject("WaypointManager");
  for (const PathData& data : paths) {
    engine::SceneObject* path = buildPath(world, data, built.manager, error);
    built.paths[data.name] =
        PathEntry{engine::Ref<PathManager>(path->getComponent<PathManager>()), data.closed};
  }
  // Added last: its creation hook registers the paths already placed under it.
  built.manager->addComponent<WaypointManager>();
  return built;
}

PathMover* addMover(engine::SceneObject& object, const MoverData& data, const PathTable& paths,
                    std::string* error) {
  PathManager* path = nullptr;
  bool closed = false;
  // The table is asked first; a name it lacks, or whose path has been destroyed, goes to
  // WaypointManager. Only the table knows whether a path is closed, so a path found the other way
  // counts as open unless the mover sets closePath.
  if (const auto it = paths.find(data.path); it != paths.end() && it->second.path) {
    path = it->second.path.get();
    closed = it->second.closed;
  } else {
    path = WaypointManager::Find(data.path);
  }
  if (!path) {
    fail(error, "mover " + object.name() + ": no path named '" + data.path + "'");
    return nullptr;
  }
  std::vector<MessageOptions> records;
  // Must stay ahead of addComponent, so that refused data leaves the object without a
  // half-configured mover.
  if (!checkMover(object, data, path->waypoints.size(), records, error)) return nullptr;
  switch (data.kind) {
    case MoverKind::hoMove: {
      hoMove& m = object.addComponent<hoMove>();
      applyCommon(m, data, *path, std::move(records));
      applyTweened(m, data, closed);
      return &m;
    }
    case MoverKind::hoMoveCar: {
      hoMoveCar& m = object.addComponent<hoMoveCar>();
      applyCommon(m, data, *path, std::move(records));
      applyTweened(m, data, closed);
      m.numberOfLoop = data.numberOfLoop;
      return &m;
    }
    // This kind skips applyTweened, so the path's closed flag has no effect on it. Its one lock
    // axis is set here instead.
    case MoverKind::iMove: {
      iMove& m = object.addComponent<iMove>();
      applyCommon(m, data, *path, std::move(records));
      m.smoothRotation = data.smoothRotation;
      m.lockAxis = singleAxis(data.lockAxis);
      return &m;
    }
  }
  return nullptr;
}

// With an empty table the path is always looked up through WaypointManager.
PathMover* addMover(engine::SceneObject& object, const MoverData& data, std::string* error) {
  return addMover(object, data, PathTable{}, error);
}

// Creates the paths, then one object per mover through makeObject. On failure both are removed
// again, so objects handed over by makeObject must be ones this function may destroy.
bool buildTraffic(engine::World& world, const TrafficData& traffic,
                  const std::function<engine::SceneObject&(const TrafficMover&)>& makeObject,
                  std::string* error) {
  std::optional<BuiltPaths> built = buildWaypointManager(world, traffic.paths, error);
  if (!built) return false;
  std::vector<engine::SceneObject*> made;
  for (const TrafficMover& entry : traffic.movers) {
    engine::SceneObject& o = makeObject(entry);
    // Recorded before addMover runs, so that the object whose mover fails is destroyed with the
    // others.
    made.push_back(&o);
    // Named before addMover, whose error messages carry the object's name.
    o.setName(entry.name);
    if (entry.obstacle) o.setTag("Obstacle");
    if (entry.position) o.transform().setPosition(*entry.position);
    // Without a position the object stays where makeObject put it, but the rotation is always
    // replaced: heading turns it about Y, and the X and Z angles become 0.
    o.transform().setEulerAngles({0.0f, entry.heading, 0.0f});
    if (!addMover(o, entry.mover, built->paths, error)) {
      // The movers go first, then the manager under which the paths were created.
      for (engine::SceneObject* m : made) world.destroy(*m);
      world.destroy(*built->manager);
      return false;
    }
  }
  return true;
}

}  // namespace trawler
