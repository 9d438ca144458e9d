#include "game/navigation/binnacle_script.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/ui/rect_transform.h"

namespace trawler {

// --- registry --------------------------------------------------------------------------------------------

namespace {
struct RadarRegistry {
  engine::Ref<engine::Image> fallbackMarkerImage;
  std::vector<RadarObject> radarMarkers;
};
}  // namespace

engine::Ref<engine::Image>& BinnacleScript::fallbackMarkerImage(engine::World& w) {
  return w.session<RadarRegistry>().fallbackMarkerImage;
}

std::vector<RadarObject>& BinnacleScript::radarMarkers(engine::World& w) {
  return w.session<RadarRegistry>().radarMarkers;
}

engine::Image* BinnacleScript::RegisterRadarObject(engine::SceneObject& radarMarker_owner,
                                                   engine::Image* radarMarker_image) {
  engine::World& w = radarMarker_owner.world();
  engine::Image* original = radarMarker_image ? radarMarker_image : fallbackMarkerImage(w).get();
  if (!original) {
    engine::log("RADAR: '" + radarMarker_owner.name() +
                "' has no marker image and no radar has a default marker image; it is not shown");
    return nullptr;
  }
  // The copy starts without a parent; the radar moves it under its layer when it first draws it.
  engine::SceneObject& marker = w.instantiate(original->object());
  engine::Image* icon = marker.getComponent<engine::Image>();
  if (!icon) {  // the template's picture is being destroyed
    marker.world().destroy(marker);
    engine::log("RADAR: the marker image for '" + radarMarker_owner.name() + "' is gone; it is not shown");
    return nullptr;
  }
  radarMarkers(w).push_back(RadarObject{icon, &radarMarker_owner});
  return icon;
}

void BinnacleScript::RemoveRadarObject(engine::SceneObject& radarMarker_owner) {
  std::vector<RadarObject>& markers = radarMarkers(radarMarker_owner.world());
  std::vector<RadarObject> kept;
  kept.reserve(markers.size());
  for (RadarObject& entry : markers) {
    if (entry.owner.get() != &radarMarker_owner) {
      kept.push_back(std::move(entry));
      continue;
    }
    // The marker's whole object goes, not just its picture, so no bare objects pile up under the layer.
    if (engine::Image* icon = entry.icon.get()) icon->object().world().destroy(icon->object());
  }
  markers = std::move(kept);
}

// --- lifecycle -------------------------------------------------------------------------------------------

RadarSettings BinnacleScript::settings() const {
  return RadarSettings{radarRadius, markerCull, stickyMarkerPosition, markerCompassing, northModifier};
}

void BinnacleScript::onEnable() {
  // Published as soon as the radar is alive, so tracked objects of the same scene find the default marker
  // whatever the order in which the objects start.
  if (defaulMarkerImage) fallbackMarkerImage(world()) = defaulMarkerImage;
}

void BinnacleScript::onStart() {
  if (engine::SceneObject* cam = world().findWithTag("MainCamera")) playerCamera = &cam->transform();
  if (engine::SceneObject* boat = world().findWithTag("Player")) player = &boat->transform();

  if (!defaulMarkerImage)
    engine::log(
        "RADAR: You must assign a default marker image (defaulMarkerImage), or tracked objects "
        "without a custom marker will not display!");
  else
    fallbackMarkerImage(world()) = defaulMarkerImage;

  if (!player) engine::log("RADAR: You must assign a player!");
  if (!playerCamera) engine::log("RADAR: You must assign a playerCamera!");

  if (engine::Transform* layer = transform().find(kRadarLayerName)) radarLayer = layer;
  if (!radarLayer)
    engine::log("RADAR: the radar panel '" + name() + "' needs a child named \"" + kRadarLayerName +
                "\" to hold the markers");
  if (!object().getComponent<engine::RectTransform>())
    engine::log("RADAR: '" + name() + "' must sit on a panel with a RectTransform; markers are not drawn");
  if (!radiusUsable())
    engine::log("RADAR: radarRadius must be a positive number (it is " + std::to_string(radarRadius) +
                "); markers and minimap are not drawn");
}

// Late, so that markers see where everything ended up this frame, tweens included.
void BinnacleScript::onLateFrame() {
  DrawRadarMarkers();
  MiniMapPositioning();
  for (const auto& dial : compassingObjects)
    if (engine::SceneObject* d = dial.get()) Compassing(*d, false);
  for (const auto& dial : reverseCompassingObjects)
    if (engine::SceneObject* d = dial.get()) Compassing(*d, true);
}

bool BinnacleScript::radiusUsable() const {
  return radarRadius > 0.0f && std::isfinite(radarRadius);
}

float BinnacleScript::yaw() const {
  return player ? player->eulerAngles().y : 0.0f;
}

// --- drawing ---------------------------------------------------------------------------------------------

void BinnacleScript::DrawRadarMarkers() {
  engine::Transform* boat = player.get();
  engine::Transform* layer = radarLayer.get();
  auto* panel = object().getComponent<engine::RectTransform>();
  if (!boat || !layer || !panel || !radiusUsable()) return;

  // The layer's position is the radar's centre; bring the panel and the layer up to date first.
  if (auto* layerRect = layer->object().getComponent<engine::RectTransform>())
    layerRect->applyLayoutFromRoot();
  else
    panel->applyLayoutFromRoot();
  // The panel's size as drawn, in screen pixels: its rect scaled by the canvas (and anything between).
  const engine::Rect rect = panel->rect();
  const glm::vec3 scale = panel->transform().lossyScale();
  const float w = rect.width * scale.x;
  const float h = rect.height * scale.y;

  const RadarSettings s = settings();
  const glm::vec3 boatPosition = boat->position();
  const float boatYaw = yaw();
  const glm::vec3 centre = layer->position();

  for (RadarObject& entry : radarMarkers(world())) {
    engine::Image* icon = entry.icon.get();
    engine::SceneObject* owner = entry.owner.get();
    if (!icon || !owner) continue;  // an entry whose object went without removing itself
    engine::Transform& marker = icon->transform();

    const RadarPlacement p = placeOnRadar(boatPosition, boatYaw, owner->transform().position(), s);
    if (p.band == RadarPlacement::Band::Culled) {
      marker.setLocalScale(glm::vec3(0.0f));
      continue;
    }
    // The rim band restores the scale, which is what brings a culled marker back.
    if (p.band == RadarPlacement::Band::Rim) marker.setLocalScale(glm::vec3(1.0f));

    if (marker.parent() != layer) {
      // Keeps the local pose: under a scaled canvas a marker then has the size of every other element;
      // its position is set just below anyway.
      marker.setParent(layer, false);
      // Lays it out once under its new parent, so the layout pass takes the position below as a move.
      if (auto* markerRect = icon->object().getComponent<engine::RectTransform>()) markerRect->applyLayout();
    }
    marker.setPosition(centre + glm::vec3(p.offset.x * w, p.offset.y * h, 0.0f));
  }
}

void BinnacleScript::MiniMapPositioning() {
  engine::Transform* boat = player.get();
  engine::Camera* camera = miniMapCamera.get();
  if (!boat || !camera) return;
  engine::Transform& t = camera->transform();
  if (t.parent() != boat) t.setParent(boat, true);
  const glm::vec3 p = boat->position();
  t.setPosition({p.x, kMiniMapHeight, p.z});
  if (radiusUsable()) camera->setOrthographicSize(radarRadius);
  const float turn = markerCompassing ? yaw() - northModifier : -northModifier;
  t.setEulerAngles({90.0f, turn, 0.0f});
}

void BinnacleScript::Compassing(engine::SceneObject& compassingObject, bool reversed) {
  if (!player) return;
  const glm::vec3 axis = reversed ? glm::vec3(0.0f, 0.0f, -1.0f) : glm::vec3(0.0f, 0.0f, 1.0f);
  compassingObject.transform().setRotation(engine::math::angleAxis(yaw() - northModifier, axis));
}

}  // namespace trawler
