// The lookout: reading the boat, the spots, the finish and the obstacles off the running level.
#include "app/autopilot/lookout.h"

#include <algorithm>
#include <cstddef>
#include <glm/glm.hpp>

#include "app/autopilot/mind.h"
#include "app/autopilot/plane.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "game/boat/steering_wheel.h"
#include "game/boat/water_surface.h"

namespace trawler::app::pilot {

// Takes a snapshot of the boat in the water plane. A field whose source is missing, such as the
// velocities without a rigid body, keeps the default that BoatState gives it.
BoatState observe(const BoatController& boat) {
  BoatState s;
  const engine::Transform& t = boat.transform();
  s.p = flat(t.position());
  const glm::vec2 f = flat(t.forward());
  // A forward vector pointing almost straight up or down leaves nothing in the plane to take an
  // angle from, so the heading falls back to 0, which is +z.
  s.heading = glm::length(f) > 1e-4f ? headingOf(f) : 0.0f;
  if (const engine::RigidBody* rb = boat.rb.get()) {
    s.v = flat(rb->velocity());
    s.yawRate = rb->angularVelocity().y;
    s.linearDrag = rb->linearDrag;
  }
  // The wheel is stored as a fraction of its full lock: 45 degrees of a 90 degree maximum gives
  // 0.5. A maximum of zero is skipped because it would divide by zero.
  if (const SteeringWheel* wheel = boat._steerControl.get(); wheel && wheel->maximumSteeringAngle != 0.0f)
    s.wheel = wheel->wheelAngle / wheel->maximumSteeringAngle;
  s.anchor = boat.isAnchorDown;
  return s;
}

std::vector<Disc> spotsOf(engine::World& w) {
  std::vector<Disc> out;
  for (engine::SceneObject* o : w.findAllWithTag("Fuel")) {
    if (o->destroyQueued()) continue;
    Disc d;
    d.centre = flat(o->transform().position());
    if (auto* c = o->getComponent<engine::SphereCollider>()) d.radius = c->worldShape().radius;
    // The object is the spot's identity: routeToSpot compares it to leave the goal out of the
    // spots to avoid.
    d.object = o;
    out.push_back(d);
  }
  return out;
}

// Gives nothing when the level has no finish object. The collider, if there is one, replaces the
// object's own position as the centre, since its box may sit off to one side.
std::optional<Dock> dockOf(engine::World& w) {
  engine::SceneObject* end = w.find("EndStation");
  if (!end) return std::nullopt;
  engine::Transform& t = end->transform();
  Dock d;
  d.centre = flat(t.position());
  if (auto* c = end->getComponent<engine::BoxCollider>()) {
    const engine::ShapeGeometry g = c->worldShape();
    d.half = {g.halfExtents.x, g.halfExtents.z};
    d.centre = flat(t.transformPoint(c->center));
  }
  // The axes are normalised after flattening, because routeToDock takes the dot product of axisZ
  // with a unit heading and compares it with 0.85. An axis too short to normalise keeps the
  // default.
  if (const glm::vec2 ax = flat(t.right()); glm::length(ax) > 1e-3f) d.axisX = glm::normalize(ax);
  if (const glm::vec2 az = flat(t.forward()); glm::length(az) > 1e-3f) d.axisZ = glm::normalize(az);
  return d;
}

void chartLevel(engine::World& w, Mind& mind, const BoatController& boat) {
  Chart& chart = mind.chart;
  // Starting from an empty chart also drops the movers and their last places, which belong to the
  // previous level.
  chart = Chart{};
  float dragFactor = 8.0f;
  bool anyWater = false;
  for (WaterSurface* water : w.findComponents<WaterSurface>()) {
    engine::Collider* c = water->object().getComponent<engine::Collider>();
    if (!c) continue;
    const engine::Bounds b = c->bounds();
    const glm::vec2 lo(b.min.x, b.min.z), hi(b.max.x, b.max.z);
    // The first water sets the bounds and later ones widen them; the drag factor comes from the
    // first one alone.
    chart.waterMin = anyWater ? glm::min(chart.waterMin, lo) : lo;
    chart.waterMax = anyWater ? glm::max(chart.waterMax, hi) : hi;
    if (!anyWater) dragFactor = static_cast<float>(water->waterDragFactor);
    anyWater = true;
  }
  mind.hull = hullOf(boat.hull(), dragFactor);
  glm::vec2 lo = flat(boat.transform().position()), hi = lo;
  auto include = [&](glm::vec2 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  };
  for (const Disc& d : spotsOf(w)) include(d.centre);
  if (const std::optional<Dock> dock = dockOf(w)) include(dock->centre);
  for (engine::SceneObject* o : w.findAllWithTag("Obstacle"))
    for (engine::Collider* c : o->getComponentsInChildren<engine::Collider>())
      if (const std::optional<Shape> s = shapeOf(*c)) {
        // Obstacles, owners and chartedAt run in parallel, one entry per collider, so an object
        // with three colliders appears three times. watchMovers relies on the shared index.
        chart.obstacles.push_back(*s);
        chart.owners.emplace_back(o);
        chart.chartedAt.push_back(flat(o->transform().position()));
        include(s->centre);
      }
  // Leaves 45 units of room around everything included, then cuts it to the water. With the boat
  // at x = 0 and a spot at x = 100 the span is -45 to 145, or -45 to 120 if the water ends at 120.
  lo -= glm::vec2(45.0f);
  hi += glm::vec2(45.0f);
  if (anyWater) {
    lo = glm::max(lo, chart.waterMin);
    hi = glm::min(hi, chart.waterMax);
  } else {
    chart.waterMin = lo;
    chart.waterMax = hi;
  }
  buildClearance(chart, lo, hi);
  mind.charted = true;
  // An unset key matches no goal, so routes worked out on the old clearances are not taken for
  // current ones.
  mind.routeFor = mind.afterFor = GoalKey{};
}

void watchMovers(Mind& mind, double now) {
  Chart& chart = mind.chart;
  bool changed = false;
  // The index advances only past an obstacle that stays, since erasing moves the next one into the
  // same place.
  for (std::size_t i = 0; i < chart.obstacles.size();) {
    engine::SceneObject* o = chart.owners[i].get();
    // The distance is measured from the charted place, not the last look, so slow drift adds up:
    // at 0.2 units a look, the obstacle leaves the chart on the third. An owner that no longer
    // exists fails the test too, and its shape goes without being watched.
    if (o && glm::length(flat(o->transform().position()) - chart.chartedAt[i]) < 0.5f) {
      ++i;
      continue;
    }
    // An object with several colliders comes by here once for each, but must be watched only once.
    const bool known = std::any_of(chart.movingOwners.begin(), chart.movingOwners.end(),
                                   [&](const engine::Ref<engine::SceneObject>& r) { return r.get() == o; });
    if (o && !known) chart.movingOwners.emplace_back(o);
    const auto at = static_cast<std::ptrdiff_t>(i);
    chart.obstacles.erase(chart.obstacles.begin() + at);
    chart.owners.erase(chart.owners.begin() + at);
    chart.chartedAt.erase(chart.chartedAt.begin() + at);
    changed = true;
  }
  if (changed) {
    const Grid& g = chart.clearance;
    buildClearance(chart, g.origin, g.origin + glm::vec2(g.nx - 1, g.nz - 1) * g.cell);
    mind.routeFor = mind.afterFor = GoalKey{};
  }
  chart.moving.clear();
  const float dt = static_cast<float>(now - chart.movingSeenTime);
  std::vector<engine::Ref<engine::SceneObject>> alive;
  std::vector<glm::vec2> seenAt;
  for (std::size_t i = 0; i < chart.movingOwners.size(); ++i) {
    engine::SceneObject* o = chart.movingOwners[i].get();
    if (!o || !o->activeInHierarchy()) continue;
    const glm::vec2 at = flat(o->transform().position());
    // A velocity needs an earlier place and a sensible gap: 1.2 units in 0.1 s gives 12 units per
    // second. A mover added in this look lies past the end of movingSeenAt and starts at zero, as
    // does one after a gap of half a second or more.
    const bool seenBefore = i < chart.movingSeenAt.size() && dt > 1e-4f && dt < 0.5f;
    const glm::vec2 velocity = seenBefore ? (at - chart.movingSeenAt[i]) / dt : glm::vec2(0.0f);
    for (engine::Collider* c : o->getComponentsInChildren<engine::Collider>())
      if (std::optional<Shape> s = shapeOf(*c)) {
        s->velocity = velocity;
        chart.moving.push_back(*s);
      }
    // Both lists grow together, so that index i means the same object in the next look even after
    // others have dropped out.
    alive.push_back(chart.movingOwners[i]);
    seenAt.push_back(at);
  }
  chart.movingOwners = std::move(alive);
  chart.movingSeenAt = std::move(seenAt);
  chart.movingSeenTime = now;
}

}  // namespace trawler::app::pilot
