#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/generated_clips.h"
#include "engine/core/world.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/boat/dj_sound_controller.h"
#include "game/level/combine_children.h"
#include "game/paths/mover_rotator.h"
#include "game/scenes/level_parts.h"
#include "game/scenes/prefab_kit.h"

namespace trawler {
namespace {

namespace meshes = engine::meshes;
using kit::material;
using kit::meshObject;

// Only meshes, all the way down: such a part never moves on its own and can be merged with the others.
bool onlyMeshes(const engine::SceneObject& o) {
  for (const auto& c : o.components())
    if (c->typeName() != "MeshFilter" && c->typeName() != "MeshRenderer" && c->typeName() != "RectTransform")
      return false;
  for (const engine::Transform* child : o.transform().children())
    if (!onlyMeshes(child->object())) return false;
  return true;
}

bool hasMesh(const engine::SceneObject& o) {
  return o.getComponent<engine::MeshFilter>() != nullptr;
}

}  // namespace

void combineStaticScenery(engine::World& w, const std::vector<engine::SceneObject*>& holders) {
  auto& still = w.createObject(std::string(kStaticSceneryName));
  // The parts keep their place in the world; their holders keep the colliders, tags and radar marks.
  for (engine::SceneObject* holder : holders) {
    // An animated holder moves its parts by their names under it: they stay.
    if (holder->getComponent<engine::Animator>()) continue;
    std::vector<engine::Transform*> parts;
    for (engine::Transform* child : holder->transform().children())
      if (hasMesh(child->object()) && onlyMeshes(child->object())) parts.push_back(child);
    for (engine::Transform* part : parts) part->setParent(&still.transform(), true);
  }
  still.addComponent<CombineChildren>();
}

void buildHarbourLife(engine::World& w, const LevelData& d) {
  const glm::vec3 dock = d.finish.position;

  // Music from the harbourmaster's radio beside the dock: loud near it, fading with the distance.
  auto& radio = w.createObject("HarbourMusic");
  radio.transform().setPosition(dock + glm::vec3(-10.0f, 2.0f, 14.0f));
  auto& music = radio.addComponent<engine::AudioSource>();
  music.setClip(engine::GeneratedClips::get("harbour_music"));
  music.setLoop(true);
  music.setVolume(0.0f);  // the controller sets it from the first frame
  radio.addComponent<DjSoundController>();

  // A dinghy moored off the dock, swinging gently at its line.
  auto& dinghy = w.createObject("MooredDinghy");
  dinghy.transform().setPosition(dock + glm::vec3(22.0f, 0.0f, 6.0f));
  dinghy.transform().setEulerAngles({0.0f, 75.0f, 0.0f});
  meshObject(w, "Hull", &dinghy,
             meshes::hull({.length = 4.0f, .beam = 1.6f, .depth = 0.8f, .bowSharpness = 0.6f}),
             material("dinghy", {0.2f, 0.55f, 0.45f, 1.0f}), {0.0f, -0.4f, 0.0f});
  auto& swingEnd = w.createObject("MooredDinghyEnd");
  swingEnd.transform().setPosition(dock + glm::vec3(23.5f, 0.0f, 4.5f));
  auto& swing = dinghy.addComponent<MoverRotator>();
  swing.isMovable = true;
  swing.moveSpeed = 0.4f;
  swing.endPos = &swingEnd.transform();
}

}  // namespace trawler
