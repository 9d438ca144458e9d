#pragma once
// What a particle system is configured with: durations, start values drawn from ranges, emission, shape,
// colour over lifetime. Plain data that scene builders fill in.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace engine {

// A value drawn uniformly from [min, max] (through engine::Random); a single value when min == max.
struct FloatRange {
  float min = 0.0f;
  float max = 0.0f;
  FloatRange() = default;
  FloatRange(float value) : min(value), max(value) {}
  FloatRange(float lo, float hi) : min(lo), max(hi) {}
  float draw() const;
};

// A colour blended at random between two (one draw for all channels), RGBA in 0..1.
struct ColorRange {
  glm::vec4 min{1.0f};
  glm::vec4 max{1.0f};
  ColorRange() = default;
  ColorRange(const glm::vec4& c) : min(c), max(c) {}
  ColorRange(const glm::vec4& a, const glm::vec4& b) : min(a), max(b) {}
  glm::vec4 draw() const;
};

// Colour keys over a particle's normalised age (0 at birth, 1 at death), in time order, blended linearly.
// Without keys the colour stays white (the start colour unchanged).
struct ColorGradient {
  struct Key {
    float time;
    glm::vec4 color;
  };
  std::vector<Key> keys;
  glm::vec4 evaluate(float t) const;
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into each cycle of the system
  int count = 10;
};

// Local: particles live in the emitter's space and follow it; World: they stay where they were emitted.
enum class SimulationSpace { Local, World };

// Particles start on the shape and leave it: a cone opens along the emitter's +z from a disc of `radius`,
// `angle` degrees at its rim (0 to 90); a sphere sends them outward from inside a ball of `radius`.
struct EmitterShape {
  enum class Kind { Cone, Sphere };
  Kind kind = Kind::Cone;
  float angle = 25.0f;
  float radius = 1.0f;
};

struct ParticleSettings {
  float duration = 5.0f;  // one cycle, seconds (at least kMinDuration)
  bool looping = true;
  bool playOnEnable = true;
  FloatRange startLifetime{5.0f};
  FloatRange startSpeed{5.0f};
  FloatRange startSize{1.0f};
  ColorRange startColor;
  float gravityModifier = 0.0f;  // times the world's gravity (0, -9.81, 0)
  SimulationSpace simulationSpace = SimulationSpace::Local;
  float rateOverTime = 10.0f;  // particles per second while emitting
  std::vector<ParticleBurst> bursts;
  EmitterShape shape;
  ColorGradient colorOverLifetime;
  int maxParticles = 1000;  // the pool's capacity; emissions beyond it are dropped

  static constexpr float kMinDuration = 0.05f;
};

struct Particle {
  glm::vec3 position{0.0f};  // in the simulation space
  glm::vec3 velocity{0.0f};
  glm::vec4 startColor{1.0f};
  float size = 1.0f;
  float age = 0.0f;
  float lifetime = 1.0f;
};

}  // namespace engine
