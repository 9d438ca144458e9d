#include "game/boat/dj_sound_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/core/game_manager.h"

namespace trawler {

void DjSoundController::onFrame() {
  engine::AudioSource* source = object().getComponent<engine::AudioSource>();
  if (!source) return;
  GameManager* gm = GameManager::Instance(world());
  if (gm && gm->isGameOver) {
    source->setVolume(0.0f);
    return;
  }
  engine::Camera* cam = engine::Camera::main(world());
  if (!cam) return;
  // Local positions, each against its own parent, as the music object and camera are laid out side by side.
  const float d = glm::distance(transform().localPosition(), cam->transform().localPosition());
  source->setVolume(kFullVolumeDistance / d);  // infinite at 0: the source plays it as full volume
}

}  // namespace trawler
