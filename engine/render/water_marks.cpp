#include "engine/render/water_marks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_list.h"

namespace engine {
namespace {

// The shadow reaches a little past the hull, as the soft edge of a shadow from a high sun does.
constexpr float kShadowReach = 1.6f;
constexpr int kShadowGrid = 6;  // quads per side: the shadow follows the waves
constexpr int kWakeAcross = 4;  // quads across the wake
// A boat that jumps farther than this between two samples was put there, not sailed: its wake starts again.
constexpr float kJump = 15.0f;
// The wake's arms open at about 20 degrees either side, as a ship's wake does on deep water.
constexpr float kSpread = 0.36f;

bool isWater(const RenderList& list, const RenderItem& item) {
  auto mats = list.materialsOf(item);
  return !mats.empty() && mats[0] && mats[0]->shading == Shading::Water;
}

}  // namespace

float waterGridCell(const Mesh& mesh, const glm::mat4& toWorld) {
  const glm::vec3 size =
      (mesh.bounds().max - mesh.bounds().min) *
      glm::vec3(glm::length(glm::vec3(toWorld[0])), 1.0f, glm::length(glm::vec3(toWorld[2])));
  const float side = std::sqrt(static_cast<float>(std::max<std::size_t>(mesh.vertexCount(), 4)));
  return std::max(size.x, size.z) / std::max(side - 1.0f, 1.0f);
}

void WaterMarks::update(const RenderList& list, float time) {
  ++frame_;
  vertices_.clear();
  // The water surfaces, to find which one a hull floats on.
  std::vector<const RenderItem*>& waters = waters_;
  waters.clear();
  for (const RenderItem& item : list.items())
    if (isWater(list, item)) waters.push_back(&item);
  if (waters.empty()) {
    trails_.clear();
    return;
  }
  for (const RenderItem& item : list.items()) {
    if (!item.mesh || item.mesh->name() != meshes::kHullMeshName) continue;
    const glm::vec3 centre = glm::vec3(item.localToWorld[3]);
    const RenderItem* water = nullptr;
    for (const RenderItem* w : waters) {
      const Bounds& b = w->worldBounds;
      if (centre.x >= b.min.x && centre.x <= b.max.x && centre.z >= b.min.z && centre.z <= b.max.z) {
        water = w;
        break;
      }
    }
    if (!water) continue;
    const float level = (water->worldBounds.min.y + water->worldBounds.max.y) * 0.5f;
    waterCell_ = waterGridCell(*water->mesh, water->localToWorld);
    const Bounds& local = item.mesh->bounds();
    // Only a hull that reaches the water marks it: one lifted out of it (a boat on a trailer, say) does not.
    if (item.worldBounds.min.y > level + 0.5f || item.worldBounds.max.y < level) continue;
    addShadow(item.localToWorld, local.min, local.max, level);

    Trail& trail = trails_[item.renderer->object().id()];
    trail.seenFrame = frame_;
    const glm::vec3 sternWorld = glm::vec3(item.localToWorld * glm::vec4(0.0f, 0.0f, local.min.z, 1.0f));
    const glm::vec2 stern(sternWorld.x, sternWorld.z);
    const glm::vec2 forward3(item.localToWorld[2].x, item.localToWorld[2].z);
    const float flat = glm::length(forward3);
    if (flat < 1e-4f) continue;  // standing on its bow or stern: no course to trail behind
    auto& s = trail.samples;
    if (!s.empty() && (glm::distance(s.back().stern, stern) > kJump || time < s.back().time)) s.clear();
    if (s.empty() || time - s.back().time >= kSampleSeconds) s.push_back({stern, time});
    while (s.size() > 1 && time - s.front().time > kTrailSeconds) s.erase(s.begin());
    const float beam = (local.max.x - local.min.x) * glm::length(glm::vec3(item.localToWorld[0]));
    addWake(trail, stern, forward3 / flat, beam, level, time);
  }
  for (auto it = trails_.begin(); it != trails_.end();)
    it = it->second.seenFrame == frame_ ? std::next(it) : trails_.erase(it);
}

void WaterMarks::addShadow(const glm::mat4& toWorld, glm::vec3 localMin, glm::vec3 localMax, float level) {
  const glm::vec2 centre = (glm::vec2(localMin.x, localMin.z) + glm::vec2(localMax.x, localMax.z)) * 0.5f;
  const glm::vec2 half =
      (glm::vec2(localMax.x, localMax.z) - glm::vec2(localMin.x, localMin.z)) * 0.5f * kShadowReach;
  auto corner = [&](int i, int j) {
    const glm::vec2 e(2.0f * i / kShadowGrid - 1.0f, 2.0f * j / kShadowGrid - 1.0f);
    const glm::vec2 l = centre + e * half;
    glm::vec3 w = glm::vec3(toWorld * glm::vec4(l.x, 0.0f, l.y, 1.0f));
    w.y = level;
    return WaterMarkVertex{w, e, 0.0f, 1.0f};
  };
  for (int j = 0; j < kShadowGrid; ++j)
    for (int i = 0; i < kShadowGrid; ++i) {
      const WaterMarkVertex a = corner(i, j), b = corner(i + 1, j), c = corner(i + 1, j + 1),
                            d = corner(i, j + 1);
      vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
    }
}

void WaterMarks::addWake(const Trail& t, glm::vec2 stern, glm::vec2 forward, float beam, float level,
                         float time) {
  const auto& s = t.samples;
  if (s.size() < 2) return;
  // How fast the boat goes now, from its last samples and where it is.
  const Sample& before = s[s.size() - 2];
  const float dt = std::max(time - before.time, 1e-3f);
  const float speed = glm::distance(stern, before.stern) / dt;
  const float strength = std::clamp(speed / kFullWakeSpeed, 0.0f, 1.0f);
  if (strength < 0.02f) return;

  // The points of the wake, newest first: the stern now, then the samples back in time.
  std::vector<WakePoint>& points = points_;
  points.clear();
  points.push_back({stern, 0.0f, 0.0f});
  for (auto it = s.rbegin(); it != s.rend(); ++it) {
    const float age = std::clamp((time - it->time) / kTrailSeconds, 0.0f, 1.0f);
    const float d = points.back().travelled + glm::distance(points.back().p, it->stern);
    if (glm::distance(points.back().p, it->stern) < 0.05f) continue;
    points.push_back({it->stern, age, d});
  }
  if (points.size() < 2) return;
  auto row = [&](std::size_t k, std::vector<WaterMarkVertex>& out) {
    const WakePoint& pt = points[k];
    glm::vec2 along = k + 1 < points.size() ? pt.p - points[k + 1].p : points[k - 1].p - pt.p;
    if (k == 0) along = forward;
    const float len = glm::length(along);
    along = len > 1e-5f ? along / len : forward;
    const glm::vec2 side(along.y, -along.x);
    const float half = beam * 0.5f + kSpread * pt.travelled;
    for (int i = 0; i <= kWakeAcross; ++i) {
      const float u = 2.0f * i / kWakeAcross - 1.0f;
      const glm::vec2 p = pt.p + side * (u * half);
      out.push_back({{p.x, level, p.y}, {u, pt.age}, 1.0f, strength});
    }
  };
  std::vector<WaterMarkVertex>& a = rowA_;
  std::vector<WaterMarkVertex>& b = rowB_;
  a.clear();
  row(0, a);
  for (std::size_t k = 1; k < points.size(); ++k) {
    b.clear();
    row(k, b);
    for (int i = 0; i < kWakeAcross; ++i)
      vertices_.insert(vertices_.end(), {a[i], b[i], b[i + 1], a[i], b[i + 1], a[i + 1]});
    std::swap(a, b);
  }
}

}  // namespace engine
