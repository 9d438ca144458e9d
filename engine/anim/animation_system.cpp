/*
 * Advances the registered animators, clip players and particle systems from lists of pointers it
 * does not own. A component's system_ pointer mirrors its place in a list: join sets it, leave
 * clears it, and the destructor clears it for those still listed.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/anim/particle_system.h"

namespace engine {

template <class T>
void AnimationSystem::join(std::vector<T*>& list, T& c) {
  // Attaching twice must not add a second entry, or the component would advance twice per frame.
  if (c.system_ == this) return;
  list.push_back(&c);
  c.system_ = this;
}

template <class T>
void AnimationSystem::leave(std::vector<T*>& list, T& c) {
  std::erase(list, &c);
  // Cleared so that a later join passes its check and lists the component again, now at the end.
  c.system_ = nullptr;
}

AnimationSystem::~AnimationSystem() {
  // Components that outlive the service stop calling into it.
  for (Animator* a : animators_) a->system_ = nullptr;
  for (ClipPlayer* p : clipPlayers_) p->system_ = nullptr;
  for (ParticleSystem* p : particles_) p->system_ = nullptr;
}

void AnimationSystem::runStage(float gameDelta, float) {
  advance(gameDelta);
}

void AnimationSystem::advance(float dt) {
  // Updates run no game code, so the lists cannot change while they are walked.
  for (Animator* a : animators_) a->update(dt);
  for (ClipPlayer* p : clipPlayers_) p->update(dt);
  for (ParticleSystem* p : particles_) p->update(dt);
}

void AnimationSystem::attach(Animator& a) {
  join(animators_, a);
}
void AnimationSystem::detach(Animator& a) {
  leave(animators_, a);
}
void AnimationSystem::attach(ClipPlayer& p) {
  join(clipPlayers_, p);
}
void AnimationSystem::detach(ClipPlayer& p) {
  leave(clipPlayers_, p);
}
void AnimationSystem::attach(ParticleSystem& p) {
  join(particles_, p);
}
void AnimationSystem::detach(ParticleSystem& p) {
  leave(particles_, p);
}

}  // namespace engine
