// Paths and movers built from plain data and from the level files' JSON.
#include "game/paths/path_prefabs.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/paths/ho_move.h"
#include "game/paths/i_move.h"
#include "game/paths/path_json.h"
#include "path_test_world.h"

using path_testing::PathWorld;
using trawler::MoverData;
using trawler::MoverKind;
using trawler::PathData;
using trawler::TrafficMover;
using trawler::WaypointManager;
using json = nlohmann::json;

namespace {

class Prefabs : public PathWorld {
 protected:
  // The level builder's part: an object for the mover's look.
  engine::SceneObject& makeObject(const TrafficMover& m) {
    // The look is noted once per call, so `made` shows how many objects the build asked for and in
    // which order.
    made.push_back(m.look);
    // The object gets a placeholder name, so a mover found by its own name later was renamed by
    // the build.
    return walker("unnamed");
  }
  std::function<engine::SceneObject&(const TrafficMover&)> maker() {
    // The return type has to be spelled out: without it the lambda would return a copy of the
    // object instead of a reference to it. It captures the fixture, so it must not be used after
    // the test ends.
    return [this](const TrafficMover& m) -> engine::SceneObject& { return makeObject(m); };
  }
  std::vector<std::string> made;
};

// Both paths have three waypoints, the number against which the mover tests below measure stops,
// messages and startPoint. Lane is open and Bay is closed.
const std::vector<PathData> kPaths = {{"Lane", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, false},
                                      {"Bay", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, true}};

// The example in docs/paths.md.
const char* const kExample = R"({
  "paths": [
    { "name": "FerryLane", "points": [[-60, 20], [60, 20]] },
    { "name": "PierWalk", "points": [[30, 1, -40], [34, 1, -40], [34, 1, -32]] },
    { "name": "Bay", "points": [[-20, -20], [0, -35], [20, -20], [0, -5]], "closed": true }
  ],
  "movers": [
    { "name": "Ferry", "look": "boat", "obstacle": true, "mover": "hoMove", "path": "FerryLane",
      "speed": 6, "loop": "pingPong", "orientToPath": true, "stops": [4, 4],
      "messages": [[{ "message": "Horn" }], [{ "message": "Horn" }]] },
    { "name": "Trawler", "look": "boat", "obstacle": true, "mover": "hoMoveCar", "path": "Bay",
      "position": [-40, -20], "moveToPath": true, "carStartForWait": 5,
      "speed": 5, "numberOfLoop": 3, "orientToPath": true, "lookAhead": 0.02 },
    { "name": "Docker", "look": "figure", "mover": "iMove", "path": "PierWalk", "loop": "pingPong",
      "speed": 1.2, "orientToPath": true, "smoothRotation": 0.3, "lockAxis": "X",
      "walkAnim": "walk", "idleAnim": "idle", "crossfade": true, "stops": [0, 0, 6],
      "messages": [[], [], [{ "message": "Wave", "text": "ahoy" }]] }
  ]
})";

}  // namespace

TEST_F(Prefabs, BuildsThePathsUnderTheManagerAndRegistersThem) {
  std::string error;
  auto built = trawler::buildWaypointManager(world, kPaths, &error);
  ASSERT_TRUE(built) << error;
  EXPECT_EQ(built->manager->name(), "WaypointManager");
  ASSERT_EQ(built->manager->transform().childCount(), 2u);
  // Outside a scene build the registry is filled at once, so the path can be looked up straight
  // after the call.
  trawler::PathManager* lane = WaypointManager::Find("Lane");
  ASSERT_NE(lane, nullptr);
  EXPECT_EQ(built->paths.at("Lane").path.get(), lane);
  EXPECT_TRUE(built->paths.at("Bay").closed);
  ASSERT_EQ(lane->waypoints.size(), 3u);
  std::vector<std::string> names;
  for (const auto& w : lane->waypoints) names.push_back(w->object().name());
  // The names depend on the place in the list: the first and last are marked, and those between
  // share one name, so a waypoint is told apart by its index.
  EXPECT_EQ(names, (std::vector<std::string>{"WaypointStart", "Waypoint", "WaypointEnd"}));
  EXPECT_EQ(lane->waypoints[2]->position(), glm::vec3(20, 0, 0));
}

TEST_F(Prefabs, BadPathDataIsRefusedAndNothingIsBuilt) {
  struct Case {
    std::vector<PathData> paths;
    const char* message;
  };
  const float nan = std::nanf("");
  // The cases share one world, so each refusal must leave no manager behind for the next. Points
  // are counted from 0: the NaN in the second point of 'Odd' is reported as point 1.
  for (const Case& c :
       {Case{{{"", {{0, 0, 0}, {1, 0, 0}}}}, "path (no name): needs a name"},
        Case{{{"Stub", {{0, 0, 0}}}}, "path 'Stub': needs at least 2 points, has 1"},
        Case{{{"Odd", {{0, 0, 0}, {nan, 0, 0}}}}, "path 'Odd': point 1 is not a finite position"},
        Case{{kPaths[0], kPaths[0]}, "path 'Lane': two paths have this name"}}) {
    SCOPED_TRACE(c.message);
    std::string error;
    EXPECT_FALSE(trawler::buildWaypointManager(world, c.paths, &error));
    EXPECT_EQ(error, c.message);
    EXPECT_EQ(world.findAny("WaypointManager"), nullptr);
  }
}

TEST_F(Prefabs, AddsEachKindOfMoverWithItsSettings) {
  std::string error;
  auto built = trawler::buildWaypointManager(world, kPaths, &error);
  ASSERT_TRUE(built) << error;
  // The object has to exist before the mover is added, because addMover turns the name in a
  // message into a pointer and refuses a name it cannot find.
  world.createObject("Bell");

  engine::SceneObject& ferry = walker("ferry");
  MoverData d{.kind = MoverKind::hoMove, .path = "Bay", .speed = 7.0f, .loop = trawler::LoopType::pingPong};
  d.stops = {1.0f};
  // Waypoint 0 has no messages, waypoint 1 has one, and waypoint 2 is left out; the mover pads the
  // list to three records.
  d.messages = {{}, {{.message = "Obj", .type = trawler::ValueType::Object, .object = "Bell"}}};
  // The cast checks that the kind picked the right class. It also gives null when addMover refuses
  // the data, so the error text is printed with the failure.
  auto* m = dynamic_cast<trawler::hoMove*>(trawler::addMover(ferry, d, built->paths, &error));
  ASSERT_NE(m, nullptr) << error;
  EXPECT_TRUE(m->closePath);  // from the path
  // The data does not mention onStart; addMover sets it, which is why nothing here has to start
  // the movers by hand.
  EXPECT_TRUE(m->onStart);
  EXPECT_EQ(m->speed, 7.0f);
  EXPECT_EQ(m->looptype, trawler::LoopType::pingPong);
  // The stops stay as short as they were given, unlike the messages.
  EXPECT_EQ(m->StopAtPoint, std::vector<float>{1.0f});
  ASSERT_EQ(m->_messages.size(), 3u);  // one record per waypoint
  EXPECT_EQ(m->_messages[1].message, std::vector<std::string>{"Obj"});
  EXPECT_EQ(m->_messages[1].obj[0]->name(), "Bell");
  // A waypoint without messages holds one nameless entry, which is skipped when messages are sent.
  EXPECT_EQ(m->_messages[0].message, std::vector<std::string>{""});

  engine::SceneObject& car = walker("car");
  // An explicit closePath overrides the path: Bay is closed, yet this mover does not close it.
  d = MoverData{.kind = MoverKind::hoMoveCar, .path = "Bay", .closePath = false, .numberOfLoop = 4};
  auto* c = dynamic_cast<trawler::hoMoveCar*>(trawler::addMover(car, d, &error));  // from the registry
  ASSERT_NE(c, nullptr) << error;
  EXPECT_FALSE(c->closePath);
  EXPECT_EQ(c->numberOfLoop, 4);
  // With no messages at all the list stays empty and is not padded with blank records.
  EXPECT_TRUE(c->_messages.empty());

  engine::SceneObject& walkerObject = walker("docker");
  d = MoverData{
      .kind = MoverKind::iMove, .path = "Lane", .lockAxis = trawler::Axis::Y, .smoothRotation = 0.5f};
  auto* i = dynamic_cast<trawler::iMove*>(trawler::addMover(walkerObject, d, built->paths, &error));
  ASSERT_NE(i, nullptr) << error;
  // The data holds a set of axes while an iMove takes a single one, so the value is converted; a
  // set of two is refused in the next test.
  EXPECT_EQ(i->lockAxis, trawler::AxisLock::Y);
  EXPECT_EQ(i->smoothRotation, 0.5f);

  run(1);
  runFor(1.0f);
  EXPECT_GT(walkerObject.transform().position().x, 0.0f);  // they start by themselves
  EXPECT_NE(ferry.transform().position(), glm::vec3(0.0f));
}

TEST_F(Prefabs, BadMoverDataIsRefusedAndNoMoverIsAdded) {
  std::string error;
  auto built = trawler::buildWaypointManager(world, kPaths, &error);
  ASSERT_TRUE(built) << error;
  struct Case {
    MoverData data;
    const char* message;
  };
  // Fields that are not named keep their defaults, so each case has a single fault. The lower
  // limit of speed depends on timeValue: as units per second it must be above 0, but as a duration
  // 0 is allowed. Stops and messages may be fewer than the three waypoints but not more, and
  // startPoint ends at 2. The messages begin with the name of the object.
  const std::vector<Case> cases = {
      {{.path = "Nowhere"}, "mover boat: no path named 'Nowhere'"},
      {{.path = "Lane", .speed = 0.0f}, "mover boat: speed must be above 0 units per second, got 0.000000"},
      {{.path = "Lane", .speed = -1.0f, .timeValue = trawler::TimeValue::time},
       "mover boat: speed must be 0 or more seconds, got -1.000000"},
      {{.path = "Lane", .stops = {0, 0, 0, 0}}, "mover boat: has 4 stops for 3 waypoints"},
      {{.path = "Lane", .stops = {0, -2}}, "mover boat: stop 1 must be 0 or more seconds"},
      {{.path = "Lane", .messages = {{}, {}, {}, {}}},
       "mover boat: has messages for 4 waypoints, the path has 3"},
      {{.path = "Lane", .messages = {{{.message = ""}}}}, "mover boat: a message of waypoint 0 has no name"},
      {{.path = "Lane",
        .messages = {{{.message = "Obj", .type = trawler::ValueType::Object, .object = "Ghost"}}}},
       "mover boat: message Obj at waypoint 0 names the object 'Ghost', which the scene does not have"},
      {{.path = "Lane", .startPoint = 3}, "mover boat: startPoint 3 is not a waypoint of its path"},
      {{.path = "Lane", .lookAhead = 2.0f},
       "mover boat: lookAhead must lie in 0 … 1 (a share of the path's length)"},
      {{.kind = MoverKind::iMove, .path = "Lane", .lockAxis = trawler::Axis::X | trawler::Axis::Y},
       "mover boat: an iMove locks at most one rotation axis"},
  };
  engine::SceneObject& boat = walker("boat");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(trawler::addMover(boat, c.data, built->paths, &error), nullptr);
    EXPECT_EQ(error, c.message);
  }
  // The same boat went through the whole table, so a mover left behind by any one of the refusals
  // would show up here.
  EXPECT_EQ(boat.getComponent<trawler::PathMover>(), nullptr);
}

TEST_F(Prefabs, InASceneBuildTheMoversFindPathsTheRegistryHasNotTakenYet) {
  std::string error;
  std::optional<trawler::TrafficData> traffic =
      trawler::readTraffic(json::parse(kExample)["paths"], json::parse(kExample)["movers"], &error);
  ASSERT_TRUE(traffic) << error;
  bool built = false;
  // The scene callback returns nothing, so `built` carries the result out. The locals captured by
  // reference are still alive because loadSceneNow runs the build before it returns.
  world.scenes().add("Level1", [&](engine::World& w) {
    // The registry is still empty during this call, so the movers must get their paths from what
    // was just built and not by a lookup in the registry.
    built = trawler::buildTraffic(w, *traffic, maker(), &error);
    EXPECT_TRUE(WaypointManager::Paths.empty());  // the manager's creation hook waits for the build's end
  });
  ASSERT_TRUE(world.loadSceneNow("Level1"));
  ASSERT_TRUE(built) << error;
  // One object is made per mover, in the order of the level data.
  EXPECT_EQ(made, (std::vector<std::string>{"boat", "boat", "figure"}));
  EXPECT_EQ(WaypointManager::Paths.size(), 3u);

  engine::SceneObject* ferry = world.find("Ferry");
  engine::SceneObject* trawlerBoat = world.find("Trawler");
  engine::SceneObject* docker = world.find("Docker");
  ASSERT_TRUE(ferry && trawlerBoat && docker);
  // Only a mover marked as an obstacle gets the tag; the Docker leaves the field out and keeps the
  // default.
  EXPECT_EQ(ferry->tag(), "Obstacle");
  EXPECT_EQ(docker->tag(), "Untagged");
  EXPECT_EQ(trawlerBoat->transform().position(), glm::vec3(-40, 0, -20));
  // The Trawler's data has no closePath, so the flag comes from Bay, which is closed.
  EXPECT_TRUE(trawlerBoat->getComponent<trawler::hoMoveCar>()->closePath);

  // 3.75 s is shorter than both the 4 s stop and the 5 s wait. The 3 s that follow make 6.75 s,
  // which is past both.
  runFor(3.75f);
  EXPECT_EQ(ferry->transform().position(), glm::vec3(-60, 0, 20));  // standing its 4 s at the first waypoint
  EXPECT_EQ(trawlerBoat->transform().position(), glm::vec3(-40, 0, -20));  // waiting its 5 s
  runFor(3.0f);
  EXPECT_GT(ferry->transform().position().x, -60.0f);
  EXPECT_NE(trawlerBoat->transform().position(), glm::vec3(-40, 0, -20));
  // The Docker's first stop is 0, so it sets off at once. At 1.2 units per second it has gone
  // about 8 units of a path some 12 long, so it cannot be back at its start yet.
  EXPECT_NE(docker->transform().position(), glm::vec3(30, 1, -40));
}

TEST_F(Prefabs, AFailedTrafficBuildLeavesNothingBehind) {
  trawler::TrafficData traffic{.paths = kPaths};
  traffic.movers.push_back({.name = "ok", .look = "boat", .mover = {.path = "Lane"}});
  // The faulty mover comes second, so the paths and the first mover may already exist when the
  // fault is found and must then be removed again.
  traffic.movers.push_back({.name = "bad", .look = "boat", .mover = {.path = "Gone"}});
  std::string error;
  EXPECT_FALSE(trawler::buildTraffic(world, traffic, maker(), &error));
  // The text uses the name from the mover's data, not the placeholder that makeObject gives the
  // object.
  EXPECT_EQ(error, "mover bad: no path named 'Gone'");
  // The lookups come after a frame, so the removal does not have to be immediate.
  run(1);
  EXPECT_EQ(world.findAny("ok"), nullptr);
  EXPECT_EQ(world.findAny("bad"), nullptr);
  EXPECT_EQ(world.findAny("WaypointManager"), nullptr);
}

TEST(TrafficJson, ReadsEveryFieldOfTheExample) {
  std::string error;
  const json doc = json::parse(kExample);
  auto t = trawler::readTraffic(doc["paths"], doc["movers"], &error);
  ASSERT_TRUE(t) << error;
  ASSERT_EQ(t->paths.size(), 3u);
  EXPECT_EQ(t->paths[1].points[2], glm::vec3(34, 1, -32));
  // Two numbers are x and z with y = 0, so [60, 20] becomes (60, 0, 20); three numbers give all
  // the coordinates.
  EXPECT_EQ(t->paths[0].points[1], glm::vec3(60, 0, 20));  // [x, z] lies on the water
  EXPECT_TRUE(t->paths[2].closed);
  ASSERT_EQ(t->movers.size(), 3u);
  const TrafficMover& ferry = t->movers[0];
  EXPECT_TRUE(ferry.obstacle);
  EXPECT_EQ(ferry.mover.loop, trawler::LoopType::pingPong);
  EXPECT_EQ(ferry.mover.messages[1][0].message, "Horn");
  // The JSON has no type field. The type follows from the argument that is present: none here, and
  // "text" for the Docker's message below.
  EXPECT_EQ(ferry.mover.messages[1][0].type, trawler::ValueType::None);
  const TrafficMover& car = t->movers[1];
  EXPECT_EQ(car.mover.kind, MoverKind::hoMoveCar);
  EXPECT_EQ(car.mover.numberOfLoop, 3);
  EXPECT_EQ(car.position, glm::vec3(-40, 0, -20));
  EXPECT_FLOAT_EQ(car.mover.lookAhead, 0.02f);
  // A missing closePath stays empty instead of reading as false, so that addMover can still take
  // the value from the path.
  EXPECT_FALSE(car.mover.closePath.has_value());
  const TrafficMover& docker = t->movers[2];
  EXPECT_EQ(docker.mover.lockAxis, trawler::Axis::X);
  EXPECT_EQ(docker.mover.messages[2][0].type, trawler::ValueType::Text);
  EXPECT_EQ(docker.mover.messages[2][0].text, "ahoy");
  EXPECT_TRUE(docker.mover.crossfade);
}

TEST(TrafficJson, FaultsNameTheField) {
  // This path has two waypoints, so three stops are too many and startPoint 2 is just out of
  // range.
  const json lane = json::parse(R"([{ "name": "Lane", "points": [[0, 0], [10, 0]] }])");
  struct Case {
    const char* paths;  // null: `lane`
    const char* movers;
    const char* message;
  };
  // Each message gives the place of the fault, with indices from 0, and then the reason; a list
  // that is itself of the wrong type is named without an index. The mover rows are valid apart
  // from one fault. Some limits depend on the kind of mover: numberOfLoop is refused for an
  // hoMove, and closePath and a second locked axis for an iMove.
  const Case cases[] = {
      {R"([{ "name": "Lane", "points": [[0, 0]] }])", "[]",
       "paths[0].points: a path needs at least 2 points"},
      {R"([{ "name": "Lane", "points": [[0, 0, 0, 0], [1, 1]] }])", "[]",
       "paths[0].points[0]: expected [x, z] or [x, y, z]"},
      {R"([{ "name": "A", "points": [[0, 0], [1, 1]] }, { "name": "A", "points": [[0, 0], [1, 1]] }])", "[]",
       "paths[1].name: 'A' is used twice"},
      {R"([{ "name": "Lane", "points": [[0, 0], [1, 1]], "color": 1 }])", "[]",
       "paths[0].color: unknown field"},
      {nullptr, R"([{ "name": "x", "look": "boat", "mover": "hoBoat", "path": "Lane" }])",
       "movers[0].mover: 'hoBoat' is not one of hoMove, hoMoveCar, iMove"},
      {nullptr, R"([{ "name": "x", "look": "boat", "mover": "hoMove", "path": "Road" }])",
       "movers[0].path: no path named 'Road' in paths"},
      {nullptr, R"([{ "name": "x", "look": "boat", "mover": "hoMove", "path": "Lane", "numberOfLoop": 2 }])",
       "movers[0].numberOfLoop: an hoMove has no such setting"},
      {nullptr, R"([{ "name": "x", "look": "boat", "mover": "iMove", "path": "Lane", "closePath": true }])",
       "movers[0].closePath: an iMove has no such setting"},
      {nullptr, R"([{ "name": "x", "look": "boat", "mover": "hoMove", "path": "Lane", "speed": 0 }])",
       "movers[0].speed: must be above 0 units per second"},
      {nullptr, R"([{ "name": "x", "look": "boat", "mover": "hoMove", "path": "Lane", "stops": [1, 2, 3] }])",
       "movers[0].stops: more entries than the path's 2 waypoints"},
      {nullptr, R"([{ "name": "x", "look": "boat", "mover": "hoMove", "path": "Lane", "stops": [-1] }])",
       "movers[0].stops[0]: must be 0 or more seconds"},
      {nullptr, R"([{ "name": "x", "look": "boat", "mover": "hoMove", "path": "Lane", "lockAxis": "XX" }])",
       "movers[0].lockAxis: expected axis letters X, Y, Z, each at most once"},
      {nullptr, R"([{ "name": "x", "look": "boat", "mover": "iMove", "path": "Lane", "lockAxis": "XY" }])",
       "movers[0].lockAxis: an iMove locks at most one axis"},
      {nullptr, R"([{ "name": "x", "look": "boat", "mover": "hoMove", "path": "Lane", "ease": "Wobbly" }])",
       "movers[0].ease: 'Wobbly' is not an easing (Linear, InOutSine, OutQuad, … Spring)"},
      {nullptr, R"([{ "name": "x", "look": "boat", "mover": "hoMove", "path": "Lane", "startPoint": 2 }])",
       "movers[0].startPoint: the path has waypoints 0 … 1"},
      {nullptr,
       R"([{ "name": "x", "look": "boat", "mover": "hoMove", "path": "Lane",
             "messages": [[{ "message": "Say", "text": "a", "num": 1 }]] }])",
       "movers[0].messages[0][0]: a message carries at most one of object, text, num, vect2, vect3"},
      {nullptr, R"([{ "look": "boat", "mover": "hoMove", "path": "Lane" }])", "movers[0].name: missing"},
      {nullptr, R"({ "name": "x" })", "movers: expected a list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::string error;
    // A null `paths` selects the shared lane, so those rows hold only the faulty movers.
    EXPECT_FALSE(trawler::readTraffic(c.paths ? json::parse(c.paths) : lane, json::parse(c.movers), &error));
    EXPECT_EQ(error, c.message);
  }
}

TEST(TrafficJson, ALevelWithoutTrafficReadsAsNone) {
  std::string error;
  // A null value and an empty list both read as no entries, while the last row of the table above
  // shows that an object in place of the list is refused.
  auto t = trawler::readTraffic(json(), json::array(), &error);
  ASSERT_TRUE(t) << error;
  EXPECT_TRUE(t->paths.empty());
  EXPECT_TRUE(t->movers.empty());
}
