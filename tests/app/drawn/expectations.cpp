/*
 * Plays a scene without a window, then turns the state it ends in into screen boxes and points for
 * checking a picture of that scene. The engine is built, the scene loaded and stepped, and the
 * canvases laid out before anything is measured, since every box and projection depends on that
 * last state. HUD boxes are gathered first because the water, shadow, wake and sky points are all
 * tested against them. An element that isn't found leaves its optional empty or its list short,
 * but an unknown scene, a refused autopilot or a missing main camera throws.
 */
#include "tests/app/drawn/expectations.h"

#include <algorithm>
#include <stdexcept>

#include "app/game_scenes.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_lookup.h"
#include "tests/app/drawn/harbour_scene.h"

namespace trawler::drawn {
namespace {

// Starts inside out, so the first corner sets both ends. Taking all the corners also gives a
// turned rect its upright bounding box.
Box boxOf(engine::RectTransform& r) {
  Box b{glm::vec2(1e9f), glm::vec2(-1e9f)};
  for (glm::vec2 c : r.worldCorners()) b.min = glm::min(b.min, c), b.max = glm::max(b.max, c);
  return b;
}

// An inactive or dying object hides its whole branch, while one that merely draws nothing still
// has its children visited.
void collectHud(engine::SceneObject& o, std::vector<Box>& out) {
  if (!o.activeSelf() || o.destroyQueued()) return;
  if (auto* r = o.getComponent<engine::RectTransform>()) {
    auto* image = o.getComponent<engine::Image>();
    auto* text = o.getComponent<engine::Text>();
    // Nearly transparent elements don't count, or a faint full-screen panel would rule out every
    // point of the 3D view.
    bool drawn = (image && image->enabled() && image->colour.w > 0.05f) ||
                 (text && text->enabled() && !text->text.empty() && text->colour.w > 0.05f);
    if (drawn) out.push_back(boxOf(*r));
  }
  for (engine::Transform* c : o.transform().children()) collectHud(c->object(), out);
}

// The prefix counts only at the very start: "tag:Player" looks up the tag "Player", anything else
// is an object name.
engine::SceneObject* findNamed(engine::World& w, const std::string& name) {
  if (name.rfind("tag:", 0) == 0) return w.findWithTag(name.substr(4));
  return w.find(name);
}

bool inside(glm::vec2 p, const std::vector<Box>& boxes, float margin) {
  for (const Box& b : boxes)
    if (p.x >= b.min.x - margin && p.x <= b.max.x + margin && p.y >= b.min.y - margin &&
        p.y <= b.max.y + margin)
      return true;
  return false;
}

}  // namespace

// Turns stderr logging off and leaves it off, so a caller that wants it back must restore it. The
// 60 fps must agree with how callers count frames: a 2 s wait is 120 frames.
std::unique_ptr<engine::Engine> headlessTwin(glm::ivec2 screen) {
  engine::Log::setStderr(false);
  engine::EngineOptions eo;
  eo.prefsInMemory = true;
  eo.seed = 1;
  eo.fps = 60;
  eo.host = engine::HostKind::Script;
  auto eng = std::make_unique<engine::Engine>(std::move(eo));
  eng->screen().setSize(screen.x, screen.y);
  trawler::app::registerGameScenes(eng->world());
  return eng;
}

Expectations expect(const std::string& scene, long frames, glm::ivec2 screen, const SceneNames& names,
                    bool autopilot) {
  std::unique_ptr<engine::Engine> twin = headlessTwin(screen);
  engine::Engine& eng = *twin;
  engine::World& w = eng.world();
  registerHarbourScene(w);
  if (!w.loadSceneNow(scene)) throw std::runtime_error("there is no scene named " + scene);
  // The switch answers with an empty string on success, otherwise with the reason it refused.
  if (autopilot)
    if (std::string no = trawler::app::autopilotSwitch(eng)(true); !no.empty())
      throw std::runtime_error("no autopilot: " + no);
  for (long i = 0; i < frames; ++i) eng.frame(eng.fixedFrameDelta());
  engine::layoutCanvases(w);

  Expectations e;
  e.screen = screen;
  for (engine::Canvas* c : engine::canvasesInDrawOrder(w)) collectHud(c->object(), e.hud);

  if (engine::SceneObject* clock = engine::findUiElement(w, names.clock)) {
    e.clock = boxOf(*clock->getComponent<engine::RectTransform>());
    if (auto* t = clock->getComponent<engine::Text>()) e.clockColour = glm::vec3(t->colour);
  }

  engine::Camera* cam = engine::Camera::main(w);
  if (!cam) throw std::runtime_error("the scene " + scene + " has no main camera");
  if (engine::SceneObject* boat = findNamed(w, names.boat)) {
    Box b{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (engine::MeshRenderer* r : boat->getComponentsInChildren<engine::MeshRenderer>()) {
      engine::Bounds wb = r->worldBounds();
      // What lies under the water line is hidden by the water; the boat is what shows above it.
      if (wb.max.y <= 0.0f) continue;
      wb.min.y = std::max(wb.min.y, 0.0f);
      // The bits of k pick low or high on each axis, giving the eight corners of the bounds.
      for (int k = 0; k < 8; ++k) {
        glm::vec3 corner((k & 1) ? wb.max.x : wb.min.x, (k & 2) ? wb.max.y : wb.min.y,
                         (k & 4) ? wb.max.z : wb.min.z);
        glm::vec3 s = cam->worldToScreenPoint(corner);
        // A corner behind the camera has no usable screen position and would stretch the box
        // wrongly.
        if (s.z <= 0.0f) continue;
        b.min = glm::min(b.min, glm::vec2(s)), b.max = glm::max(b.max, glm::vec2(s));
      }
    }
    // A boat wholly off screen ends up with max below min after this clamp, so it stays unset.
    b.min = glm::max(b.min, glm::vec2(0.0f));
    b.max = glm::min(b.max, glm::vec2(screen));
    if (!b.empty()) e.boat = b;
  }

  // Open water: points of the surface in front of the camera, near enough to be clear of the fog, away from
  // the HUD and the boat.
  std::vector<Box> avoid = e.hud;
  if (e.boat) avoid.push_back(*e.boat);
  // A grid of 15 by 11 points that leaves out the screen's edges; at 1280x720 they are 80 and 60
  // pixels apart.
  for (int j = 1; j < 12; ++j)
    for (int i = 1; i < 16; ++i) {
      glm::vec2 p(screen.x * i / 16.0f, screen.y * j / 12.0f);
      if (inside(p, avoid, 12.0f)) continue;
      engine::Ray ray = cam->screenPointToRay(p);
      // Level or rising rays don't meet the water ahead, and skipping them keeps the division
      // below away from zero.
      if (ray.direction.y >= -0.02f) continue;
      // Solves origin.y + t * direction.y = 0. From a height of 10, a slope of -0.25 gives t = 40
      // and is kept; -0.1 gives 100 and is dropped.
      float t = -ray.origin.y / ray.direction.y;
      if (t > 0.0f && t < 60.0f) e.waterPoints.push_back(p);
    }

  // The shadow and the wake, from the boat's hull where it floats.
  auto onScreen = [&](glm::vec3 world, std::vector<glm::vec2>& out) {
    // Points near the border are dropped, not moved, so the small patch sampled around each stays
    // inside the picture.
    const glm::vec3 s = cam->worldToScreenPoint(world);
    const glm::vec2 p(s);
    if (s.z <= 0.0f || p.x < 8 || p.y < 8 || p.x > screen.x - 8 || p.y > screen.y - 8 ||
        inside(p, e.hud, 6.0f))
      return;
    out.push_back(p);
  };
  if (engine::SceneObject* boat = findNamed(w, names.boat))
    for (engine::MeshFilter* f : boat->getComponentsInChildren<engine::MeshFilter>()) {
      if (!f->sharedMesh() || f->sharedMesh()->name() != engine::meshes::kHullMeshName) continue;
      const glm::mat4 m = f->transform().localToWorld();
      const engine::Bounds& b = f->sharedMesh()->bounds();
      const float halfBeam = (b.max.x - b.min.x) * 0.5f;
      // Takes hull coordinates to the world, then flattens to y = 0, so a bobbing or tilted boat
      // still yields points on the surface.
      auto water = [&](float x, float z) {
        glm::vec3 p = glm::vec3(m * glm::vec4(x, 0.0f, z, 1.0f));
        p.y = 0.0f;
        return p;
      };
      const float midship = (b.min.z + b.max.z) * 0.5f;
      for (float side : {-1.0f, 1.0f})
        for (float along : {-0.15f, 0.0f, 0.15f}) {
          // Just outside the hull, 12% beyond the half beam; here `along` is a share of the hull's
          // length.
          onScreen(water(side * halfBeam * 1.12f, midship + along * (b.max.z - b.min.z)), e.shadowPoints);
          // On an arm of the wake, 3 to 6 m behind the stern, where the foam runs.
          for (float astern : {3.0f, 4.5f, 6.0f}) {
            // The arms widen by 0.36 per unit astern. With a half beam of 1 and 3 astern, the foam
            // point lies 0.7 * 2.08 = 1.46 out and its comparison point 3.02 out. Here `along` is
            // a plain offset, not a share.
            onScreen(water(side * 0.7f * (halfBeam + 0.36f * astern), b.min.z - astern + along),
                     e.wakePoints);
            onScreen(water(side * 1.45f * (halfBeam + 0.36f * astern), b.min.z - astern + along),
                     e.besideWake);
          }
        }
      // Only the first hull mesh counts, so a boat gives at most 6 shadow points and 18 of each
      // wake kind.
      break;
    }
  // The sky, 10 to 30 degrees up.
  for (int j = 1; j < 24; ++j)
    for (int i = 1; i < 32; ++i) {
      glm::vec2 p(screen.x * i / 32.0f, screen.y * j / 24.0f);
      if (inside(p, e.hud, 6.0f)) continue;
      const engine::Ray ray = cam->screenPointToRay(p);
      // For a unit direction, y is the sine of the elevation: 0.17 is about 10 degrees and 0.5 is
      // 30.
      if (ray.direction.y > 0.17f && ray.direction.y < 0.5f) e.skyPoints.push_back(p);
    }

  if (engine::SceneObject* radar = engine::findUiElement(w, names.radar)) {
    e.radar = boxOf(*radar->getComponent<engine::RectTransform>());
    // An image shows a camera's view when its sprite name equals that camera's target texture, so
    // the names are collected first.
    std::vector<std::string> textures;
    for (engine::Camera* c : w.findComponents<engine::Camera>())
      if (c->drawsToTexture()) textures.push_back(c->targetTexture());
    for (engine::Image* img : radar->getComponentsInChildren<engine::Image>())
      for (const std::string& t : textures)
        if (img->sprite == t) e.minimap = boxOf(*img->object().getComponent<engine::RectTransform>());
    // Faded markers and those scaled to nothing are left out, since the picture can't show their
    // colour.
    if (engine::Transform* layer = radar->transform().find(names.radarLayer))
      for (engine::Image* img : layer->object().getComponentsInChildren<engine::Image>())
        if (img->colour.w > 0.5f && img->object().transform().lossyScale().x > 0.0f)
          e.markers.push_back({img->object().name(),
                               boxOf(*img->object().getComponent<engine::RectTransform>()),
                               glm::vec3(img->colour)});
  }
  return e;
}

}  // namespace trawler::drawn
