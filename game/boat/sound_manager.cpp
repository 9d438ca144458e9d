/*
 * Plays the level's sounds by two routes: horn, blast and jingle go to the audio source beside the
 * main camera, the coin to a source of its own. Requests come in by operation name or by direct
 * call, and each frame the game manager's state decides whether the ambience is silenced.
 * buildSoundManager wires up the objects, sources and clips these methods rely on.
 */
#include "game/boat/sound_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/generated_clips.h"
#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/core/game_manager.h"

namespace trawler {

bool SoundManager::receive(std::string_view op, const engine::Value& v) {
  static const engine::Operations<SoundManager> ops{
      {"BlowHorn", &SoundManager::BlowHorn},           {"GameOverSound", &SoundManager::GameOverSound},
      {"BlastEffect", &SoundManager::BlastEffect},     {"CoinHitEffect", &SoundManager::CoinHitEffect},
      {"GameFailSound", &SoundManager::GameFailSound},
  };
  return ops.call(*this, op, v);
}

// The manager created last is the one instance() gives.
void SoundManager::onCreate() {
  instance(world()) = this;
}

void SoundManager::onFrame() {
  GameManager* gm = GameManager::Instance(world());
  if (!gm || !gm->isGameOver) return;
  // Muted for good: a new level scene brings a fresh ambience source.
  if (engine::AudioSource* ambience = bgEnvironment.get(); ambience && ambience->isPlaying())
    ambience->setMute(true);
}

// The camera is looked up on each call, so sounds follow a change of main camera; with no camera,
// or no source on it, the sound is logged and dropped.
void SoundManager::playOnMainCamera(const engine::AudioClipPtr& clip, float volume) {
  engine::Camera* cam = engine::Camera::main(world());
  engine::AudioSource* source = cam ? cam->object().getComponent<engine::AudioSource>() : nullptr;
  if (!source) {
    engine::log("SoundManager: the main camera has no audio source to play " +
                (clip ? clip->name() : "a sound") + " on");
    return;
  }
  source->playOneShot(clip, volume);
}

void SoundManager::BlowHorn() {
  playOnMainCamera(boatHorn, kHornVolume);
}

void SoundManager::GameOverSound() {
  playOnMainCamera(gameOver, kGameOverVolume);
}

void SoundManager::BlastEffect() {
  playOnMainCamera(blast, kBlastVolume);
  // The jingle is scheduled even when the blast found no source to play on.
  callLater("GameOverSound", kGameOverDelay);
}

void SoundManager::CoinHitEffect() {
  // CoinHit is the source and coinHit the clip; the names differ only in case.
  if (engine::AudioSource* source = CoinHit.get()) source->playOneShot(coinHit, kCoinVolume);
}

// Accepted as an operation, yet makes no sound.
void SoundManager::GameFailSound() {}

SoundManager& buildSoundManager(engine::World& w) {
  auto& sound = w.createObject("SoundManager");
  auto& ambience = w.createObject("bgEnvironment", &sound).addComponent<engine::AudioSource>();
  ambience.setClip(engine::GeneratedClips::get("ambience"));
  ambience.setLoop(true);
  ambience.setVolume(0.4f);
  auto& coin = w.createObject("CoinHit", &sound).addComponent<engine::AudioSource>();
  coin.setPlayOnEnable(false);
  // onCreate uses none of the fields set below, so they can follow addComponent.
  auto& manager = sound.addComponent<SoundManager>();
  manager.boatHorn = engine::GeneratedClips::get("horn");
  manager.gameOver = engine::GeneratedClips::get("gameover");
  manager.blast = engine::GeneratedClips::get("blast");
  manager.coinHit = engine::GeneratedClips::get("coin");
  manager.bgEnvironment = &ambience;
  manager.CoinHit = &coin;
  return manager;
}

}  // namespace trawler
