/*
 * Simulates the particles of one emitter. update() first ages and moves the living, then walks the
 * emission clock through emitSpan(), which hands burst and rate counts to spawn(); emit() reaches
 * spawn() without the clock. Living particles fill the front of pool_, so alive_ is both their
 * count and the next free slot. ensurePool() must run before spawn(), because it reads
 * maxParticles into capacity_.
 */
#include "engine/anim/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/math.h"

namespace engine {
namespace {
constexpr glm::vec3 kGravity{0.0f, -9.81f, 0.0f};
constexpr float kTwoPi = 6.2831853f;

// A uniform z together with a uniform angle spreads directions evenly over the sphere, without
// crowding at the poles.
glm::vec3 randomDirection() {
  const float z = Random::range(-1.0f, 1.0f);
  const float a = Random::range(0.0f, kTwoPi);
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

// A start point and a direction of travel in the emitter's own space.
void sampleShape(const EmitterShape& shape, glm::vec3& position, glm::vec3& direction) {
  const float radius = std::max(shape.radius, 0.0f);
  if (shape.kind == EmitterShape::Kind::Sphere) {
    direction = randomDirection();
    // Volume grows with the cube of the radius, so the cube root fills the ball evenly: a draw of
    // 0.125 lands at half the radius.
    position = direction * (radius * std::cbrt(Random::value()));
    return;
  }
  // For a disc the same holds with the square root: a draw of 0.25 lands halfway out.
  const float r = std::sqrt(Random::value());
  const float a = Random::range(0.0f, kTwoPi);
  const glm::vec2 disc{r * std::cos(a), r * std::sin(a)};
  const float angle = math::clamp(shape.angle, 0.0f, 90.0f) * math::kDegToRad;
  // At 90 degrees the cosine is nearly zero, so a start at the very centre would have no length to
  // normalize; the tiny z added below prevents that.
  position = {disc * radius, 0.0f};
  // The rim leaves at the cone's angle, the centre straight along +z.
  direction = glm::normalize(glm::vec3(disc * std::sin(angle), std::cos(angle)) + glm::vec3(0, 0, 1e-6f));
}
}  // namespace

ParticleSystem::~ParticleSystem() {
  if (system_) system_->detach(*this);
}

template <class Fn>
void ParticleSystem::forEachChild(Fn fn) {
  for (ParticleSystem* p : object().getComponentsInChildren<ParticleSystem>())
    if (p != this) fn(*p);
}

void ParticleSystem::play(bool withChildren) {
  if (!emitting_) {
    emitting_ = true;
    time_ = 0.0f;
    carry_ = 0.0f;
  }
  if (withChildren) forEachChild([](ParticleSystem& p) { p.play(false); });
}

void ParticleSystem::stop(bool withChildren) {
  emitting_ = false;
  if (withChildren) forEachChild([](ParticleSystem& p) { p.stop(false); });
}

void ParticleSystem::clear(bool withChildren) {
  alive_ = 0;
  if (withChildren) forEachChild([](ParticleSystem& p) { p.clear(false); });
}

void ParticleSystem::emit(int count) {
  ensurePool();
  spawn(count);
}

bool ParticleSystem::isAlive(bool withChildren) const {
  if (emitting_ || alive_ > 0) return true;
  if (!withChildren) return false;
  for (const ParticleSystem* p : object().getComponentsInChildren<ParticleSystem>())
    if (p != this && p->isActiveAndEnabled() && (p->emitting_ || p->alive_ > 0)) return true;
  return false;
}

glm::vec4 ParticleSystem::colorOf(const Particle& p) const {
  const float t = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
  return p.startColor * colorOverLifetime.evaluate(t);
}

void ParticleSystem::ensurePool() {
  // The pool grows as particles are born (spawn), so a system that holds a few dozen of its thousand keeps a
  // few dozen; a smaller maximum cuts it at once.
  capacity_ = static_cast<std::size_t>(std::max(maxParticles, 0));
  if (pool_.size() > capacity_) pool_.resize(capacity_);
  // Keeps alive_ <= pool_.size() <= capacity_, which particles() and spawn() rely on.
  alive_ = std::min(alive_, capacity_);
}

void ParticleSystem::growPool(std::size_t wanted) {
  constexpr std::size_t kFirstPool = 16;
  // Doubling keeps regrowth rare: 16 living in a full pool of 16 with 3 wanted gives max(19, 32,
  // 16) = 32, or 20 if capacity_ is 20.
  pool_.resize(std::min(capacity_, std::max({alive_ + wanted, pool_.size() * 2, kFirstPool})));
}

void ParticleSystem::spawn(int count) {
  const bool world = simulationSpace == SimulationSpace::World;
  for (int i = 0; i < count && alive_ < capacity_; ++i) {
    glm::vec3 position, direction;
    sampleShape(shape, position, direction);
    const float lifetime = startLifetime.draw();
    const float speed = startSpeed.draw();
    const float size = startSize.draw();
    const glm::vec4 color = startColor.draw();
    if (!(lifetime > 0.0f)) continue;  // would die before it is seen
    if (world) {
      position = transform().transformPoint(position);
      direction = transform().transformDirection(direction);
    }
    if (alive_ == pool_.size()) growPool(static_cast<std::size_t>(count - i));
    pool_[alive_++] = Particle{position, direction * speed, color, size, 0.0f, lifetime};
  }
}

// Bursts whose time lies in [from, to) (or [from, to] at the end of a last cycle), and the rate's share.
void ParticleSystem::emitSpan(float from, float to, bool closedEnd) {
  // The open end makes a burst on a frame boundary fire once: at 0.5 it is left out of [0, 0.5)
  // and taken by [0.5, 1).
  for (const ParticleBurst& b : bursts)
    if (b.time >= from && (b.time < to || (closedEnd && b.time <= to))) spawn(b.count);
  if (rateOverTime > 0.0f) {
    // Low rates add up across frames: at 10 per second and steps of 0.016 s carry_ gains 0.16, so
    // the seventh step reaches 1.12, spawns one and keeps 0.12.
    carry_ += rateOverTime * (to - from);
    const float whole = std::floor(carry_);
    carry_ -= whole;
    spawn(static_cast<int>(whole));
  }
}

void ParticleSystem::update(float dt) {
  if (!isActiveAndEnabled() || !(dt > 0.0f)) return;
  ensurePool();

  glm::vec3 gravity = kGravity * gravityModifier;
  if (simulationSpace == SimulationSpace::Local) gravity = transform().inverseTransformDirection(gravity);
  for (std::size_t i = 0; i < alive_;) {
    Particle& p = pool_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last living particle fills the gap, so order is not kept; i stays put because the
      // moved one has yet to be aged.
      p = pool_[--alive_];
      continue;
    }
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    ++i;
  }

  if (!emitting_) return;
  // A cycle of zero would keep the loop below from ending, since each pass subtracts it.
  const float cycle = std::max(duration, kMinDuration);
  float from = time_;
  float to = time_ + dt;
  // One step may cross several cycle ends: with a cycle of 1, time_ 0.9 and dt 0.3, a looping
  // system covers [0.9, 1) and then [0, 0.2).
  while (true) {
    if (to < cycle) {
      emitSpan(from, to, false);
      time_ = to;
      return;
    }
    emitSpan(from, cycle, !looping);
    if (!looping) {
      time_ = cycle;
      emitting_ = false;
      return;
    }
    to -= cycle;
    from = 0.0f;
  }
}

void ParticleSystem::onEnable() {
  if (AnimationSystem* anim = world().services().animation) anim->attach(*this);
  ensurePool();
  if (playOnEnable) play(false);
}

void ParticleSystem::onDisable() {
  if (system_) system_->detach(*this);
  // A deactivated effect shows nothing; enabled again, it starts afresh.
  emitting_ = false;
  alive_ = 0;
  // carry_ can stay, as play() zeroes it before emission resumes.
  time_ = 0.0f;
}

}  // namespace engine
