/*
 * Ties a listener to the world's audio service, attaching it on enable and detaching it on disable
 * or destruction, whichever comes first.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace engine {

AudioListener::~AudioListener() {
  if (system_) system_->detach(*this);
}

void AudioListener::onEnable() {
  if (AudioSystem* audio = world().services().audio) audio->attach(*this);
}

void AudioListener::onDisable() {
  if (system_) system_->detach(*this);
}

}  // namespace engine
