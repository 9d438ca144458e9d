/*
 * Builds the radar's objects in code and later hands out marker images from them. buildRadarPanel
 * creates the children first, then adds the BinnacleScript and points its fields at them, all
 * within one creation batch. The table of looks is shared: building reads it to create one
 * template per row, and the lookups read it to find those templates again by name, so both ends
 * stay in step. trackOnRadar then gives a tracked object the image of the template for its kind.
 */
#include "game/navigation/radar_prefab.h"

#include <glm/vec4.hpp>

#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/navigation/binnacle_script.h"

namespace trawler {
namespace {

constexpr float kPanelSize = 320.0f;  // reference pixels
constexpr float kPanelMargin = 40.0f;

engine::RectTransform& addRect(engine::SceneObject& o, glm::vec2 size) {
  auto& r = o.addComponent<engine::RectTransform>();
  r.sizeDelta = size;
  return r;
}

engine::Image& addImage(engine::SceneObject& o, const char* sprite, glm::vec4 colour) {
  auto& image = o.addComponent<engine::Image>();
  image.sprite = sprite;
  image.colour = colour;
  image.raycastTarget = false;  // the radar only shows; taps go to what lies under it
  return image;
}

engine::SceneObject& stretchedChild(engine::World& world, engine::SceneObject& parent, const char* name) {
  engine::SceneObject& o = world.createObject(name, &parent);
  o.addComponent<engine::RectTransform>().stretchToParent();
  return o;
}

// One row per marker kind. The name is both the template object's name and its lookup key, and
// size is the side of a square in reference pixels. A new kind needs a row here, or it silently
// shares the first row's look.
struct TemplateLook {
  RadarMarkerKind kind;
  const char* name;
  const char* sprite;
  glm::vec4 colour;
  float size;
};

// Fishing spots, sharks and the finish differ by shape as well as colour.
const TemplateLook kTemplates[] = {
    {RadarMarkerKind::Default, "defaulMarkerImage", "marker_default", {1.0f, 1.0f, 1.0f, 1.0f}, 18.0f},
    {RadarMarkerKind::FishingSpot, "SpotMarker", "marker_spot", {0.25f, 0.9f, 0.4f, 1.0f}, 22.0f},
    {RadarMarkerKind::Shark, "SharkMarker", "marker_shark", {0.95f, 0.2f, 0.15f, 1.0f}, 26.0f},
    {RadarMarkerKind::Finish, "FinishMarker", "marker_finish", {1.0f, 0.85f, 0.1f, 1.0f}, 24.0f},
};

// A kind without a row gets row 0, so the Default row has to stay first.
const TemplateLook& lookOf(RadarMarkerKind kind) {
  for (const TemplateLook& t : kTemplates)
    if (t.kind == kind) return t;
  return kTemplates[0];
}

engine::Camera& buildMiniMapCamera(engine::World& world) {
  engine::SceneObject& o = world.createObject("miniMapCamera");
  o.transform().setPosition({0.0f, BinnacleScript::kMiniMapHeight, 0.0f});
  o.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
  auto& camera = o.addComponent<engine::Camera>();
  camera.setOrthographic(true);
  camera.setOrthographicSize(20.0f);
  camera.setClipPlanes(0.3f, 200.0f);
  camera.setClearFlags(engine::CameraClear::SolidColor);
  camera.setBackgroundColor({0.05f, 0.22f, 0.35f, 1.0f});
  camera.setDepth(-10.0f);  // into its texture before the main camera draws the HUD that shows it
  // The name given here is also the sprite name of the MiniMap image, which is how the camera's
  // picture reaches the panel.
  camera.setTargetTexture(kMiniMapTexture, kMiniMapTextureSize, kMiniMapTextureSize);
  return camera;
}

}  // namespace

const char* radarMarkerTemplateName(RadarMarkerKind kind) {
  return lookOf(kind).name;
}
const char* radarMarkerSprite(RadarMarkerKind kind) {
  return lookOf(kind).sprite;
}

engine::SceneObject& buildRadarPanel(engine::World& world, engine::SceneObject& canvas) {
  // Hooks wait until every field below is set (the radar publishes its default marker when enabled).
  engine::World::CreationBatch batch(world);

  engine::SceneObject& panel = world.createObject("Radar", &canvas);
  auto& panelRect = addRect(panel, {kPanelSize, kPanelSize});
  // Anchor and pivot both sit at the top right corner, so the negative margins move the panel
  // inward: with 320 and 40 it spans 360 to 40 pixels from the right edge, and likewise from the
  // top.
  panelRect.anchorMin = panelRect.anchorMax = {1.0f, 1.0f};
  panelRect.pivot = {1.0f, 1.0f};
  panelRect.anchoredPosition = {-kPanelMargin, -kPanelMargin};
  addImage(panel, "radar_panel", {0.0f, 0.0f, 0.0f, 0.45f});

  engine::SceneObject& miniMap = stretchedChild(world, panel, "MiniMap");
  addImage(miniMap, kMiniMapTexture, {1.0f, 1.0f, 1.0f, 0.85f});

  engine::SceneObject& rose = stretchedChild(world, panel, "compassingObjects");
  addImage(rose, "compass_rose", {1.0f, 1.0f, 1.0f, 0.9f});

  engine::SceneObject& layer = stretchedChild(world, panel, BinnacleScript::kRadarLayerName);

  engine::SceneObject& boat = world.createObject("PlayerMarker", &panel);
  addRect(boat, {28.0f, 28.0f});
  addImage(boat, "marker_player", {1.0f, 1.0f, 1.0f, 1.0f});

  engine::SceneObject& templates = world.createObject(kMarkerTemplatesName, &panel);
  addRect(templates, {0.0f, 0.0f});
  // Inactive, so the templates themselves are not drawn while their images can still be looked up.
  templates.setActive(false);
  engine::Image* defaultMarker = nullptr;
  for (const TemplateLook& look : kTemplates) {
    engine::SceneObject& t = world.createObject(look.name, &templates);
    addRect(t, {look.size, look.size});
    engine::Image& image = addImage(t, look.sprite, look.colour);
    if (look.kind == RadarMarkerKind::Default) defaultMarker = &image;
  }

  // Added once the panel's children exist, so its fields can refer to them; the camera is made
  // after it, still inside the batch.
  auto& radar = panel.addComponent<BinnacleScript>();
  radar.defaulMarkerImage = defaultMarker;
  radar.miniMapCamera = &buildMiniMapCamera(world);
  radar.compassingObjects.push_back(&rose);
  radar.radarLayer = &layer.transform();
  return panel;
}

// Looks up the holder, then the template, by name below the panel. Null covers a missing holder, a
// missing template and a template without an Image.
engine::Image* radarMarkerTemplate(const engine::SceneObject& panel, RadarMarkerKind kind) {
  engine::Transform* templates = panel.transform().find(kMarkerTemplatesName);
  if (!templates) return nullptr;
  engine::Transform* t = templates->find(radarMarkerTemplateName(kind));
  return t ? t->object().getComponent<engine::Image>() : nullptr;
}

BinnacleTrackedObjectScript& trackOnRadar(engine::SceneObject& tracked, const engine::SceneObject& panel,
                                          RadarMarkerKind kind) {
  auto& script = tracked.addComponent<BinnacleTrackedObjectScript>();
  // A null from the lookup is a valid value here: the object then shows with the radar's default
  // marker.
  script.radarMarkerImage = radarMarkerTemplate(panel, kind);
  return script;
}

}  // namespace trawler
