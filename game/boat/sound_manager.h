#pragma once
// The level's one-shot sounds (horn, game-over jingle, crash blast, coin) and the ambience that falls silent
// once the level is over.
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/published.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {
class World;
}

namespace trawler {

class SoundManager : public engine::ComponentOf<SoundManager> {
 public:
  static engine::Ref<SoundManager>& instance(engine::World& w) { return engine::published<SoundManager>(w); }

  engine::AudioClipPtr boatHorn;
  engine::AudioClipPtr gameOver;
  engine::AudioClipPtr blast;
  engine::AudioClipPtr coinHit;
  engine::Ref<engine::AudioSource> bgEnvironment;
  engine::Ref<engine::AudioSource> CoinHit;

  static constexpr float kHornVolume = 0.5f;
  static constexpr float kGameOverVolume = 0.75f;
  static constexpr float kBlastVolume = 1.0f;
  static constexpr float kCoinVolume = 0.3f;
  static constexpr float kGameOverDelay = 2.5f;  // seconds from the blast to the jingle

  void BlowHorn();
  void GameOverSound();
  void BlastEffect();
  void CoinHitEffect();
  void GameFailSound();

  bool receive(std::string_view op, const engine::Value& v) override;

 protected:
  void onCreate() override;
  void onFrame() override;

 private:
  void playOnMainCamera(const engine::AudioClipPtr& clip, float volume);
};

// The object "SoundManager" with its ambience ("bgEnvironment", looping) and coin ("CoinHit") sources and the
// generated clips, as a level and the boat test have it.
SoundManager& buildSoundManager(engine::World& w);

}  // namespace trawler
