#pragma once
// A component that emits and simulates particles in a pool of up to maxParticles, grown to the most the
// system has held (no allocation per frame once it holds its usual crowd). The animation service advances it
// on game time while it is enabled. A drawing backend reads particles() and colorOf(); positions are in the
// emitter's space when simulationSpace is Local.
#include <span>

#include "engine/anim/particle_settings.h"
#include "engine/core/scene_object.h"

namespace engine {

class AnimationSystem;

class ParticleSystem : public ComponentOf<ParticleSystem>, public ParticleSettings {
 public:
  ParticleSystem() = default;
  // A copy has the settings, not the particles.
  ParticleSystem(const ParticleSystem& o) : ComponentOf<ParticleSystem>(o), ParticleSettings(o) {}
  ~ParticleSystem() override;

  // Starts emitting from the start of a cycle, unless it is emitting already. Particles alive stay.
  void play(bool withChildren = true);
  // Stops emitting; particles alive live out their lifetime.
  void stop(bool withChildren = true);
  // Removes every particle alive.
  void clear(bool withChildren = true);
  // Emits `count` particles now, whether or not the system is playing.
  void emit(int count);

  bool isEmitting() const { return emitting_; }
  // Emitting, or any particle alive; with children, the same holds for any enabled particle system on an
  // active descendant (a child that is not simulating cannot keep the effect alive).
  bool isAlive(bool withChildren = true) const;
  std::size_t particleCount() const { return alive_; }
  std::span<const Particle> particles() const { return {pool_.data(), alive_}; }
  // A particle's colour now: its start colour times the colour over its lifetime.
  glm::vec4 colorOf(const Particle& p) const;
  // Seconds into the current cycle.
  float systemTime() const { return time_; }

  // One step of game time: particles age and move, expired ones go, then new ones are emitted.
  // Does nothing unless enabled on an active object.
  void update(float dt);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class AnimationSystem;
  template <class Fn>
  void forEachChild(Fn fn);
  void ensurePool();
  void growPool(std::size_t wanted);
  void spawn(int count);
  void emitSpan(float from, float to, bool closedEnd);

  std::vector<Particle> pool_;
  std::size_t capacity_ = 0;  // maxParticles as last seen
  std::size_t alive_ = 0;
  float time_ = 0.0f;
  float carry_ = 0.0f;  // fraction of a particle owed by the emission rate
  bool emitting_ = false;
  AnimationSystem* system_ = nullptr;
};

}  // namespace engine
