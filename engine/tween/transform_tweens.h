#pragma once
// The tweens that drive an object's transform: moves, scales, the punch of the scale and rotations.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/tween/tween.h"

namespace engine {

// Position (in the options' space) or local scale, on the axes given.
//   To:   from the values at the start to the given ones.
//   From: the object is put on the given values at once; after the delay it goes back to where it was.
//   By:   from the values at the start to those plus the given offsets.
class AxisTween final : public Tween {
 public:
  enum class Channel { Position, Scale };
  enum class Mode { To, From, By };
  AxisTween(SceneObject& object, Channel channel, Mode mode, const AxisValues& values, TweenOptions options);
  TweenProperty property() const override;

 protected:
  void created(SceneObject* object) override;
  void begin(SceneObject* object) override;
  float apply(SceneObject* object, float f) override;
  float land(SceneObject* object, bool atEnd) override;
  float extent() const override;  // distance between the start and end values

 private:
  glm::vec3 read(const SceneObject& o) const;
  void write(SceneObject& o, const glm::vec3& v) const;
  glm::vec3 withGiven(glm::vec3 base, const glm::vec3& values) const;

  Channel channel_;
  Mode mode_;
  bool axes_[3];
  glm::vec3 given_{0.0f};
  glm::vec3 original_{0.0f};  // From: where the object was when the tween was made
  glm::vec3 from_{0.0f};
  glm::vec3 to_{0.0f};
};

// The local scale swings around its start by `amplitude` with a decaying oscillation and returns to the
// start: scale(t) = start + amplitude·(1 - t)·sin(2π·3·t). The curve is its own easing; the options' ease is
// unused.
class PunchScaleTween final : public Tween {
 public:
  PunchScaleTween(SceneObject& object, const glm::vec3& amplitude, TweenOptions options);
  TweenProperty property() const override { return TweenProperty::Scale; }

 protected:
  void begin(SceneObject* object) override;
  float apply(SceneObject* object, float f) override;
  float land(SceneObject* object, bool atEnd) override;
  float extent() const override;  // the largest amplitude

 private:
  glm::vec3 amplitude_;
  glm::vec3 start_{1.0f};
};

// Rotation in the options' space.
//   To: Euler angles (degrees) on the axes given, each the short way round from its value at the start.
//   By: the rotation by the Euler angles (degrees, any size: 720 about y is two turns), about the object's
//   own
//       axes in local space or the world's axes in world space.
class RotateTween final : public Tween {
 public:
  enum class Mode { To, By };
  RotateTween(SceneObject& object, Mode mode, const AxisValues& degrees, TweenOptions options);
  TweenProperty property() const override { return TweenProperty::Rotation; }

 protected:
  void begin(SceneObject* object) override;
  float apply(SceneObject* object, float f) override;
  float land(SceneObject* object, bool atEnd) override;
  float extent() const override;  // degrees of the largest turn about one axis

 private:
  void writeEuler(SceneObject& o, const glm::vec3& degrees) const;
  void writeBy(SceneObject& o, const glm::quat& turn) const;

  Mode mode_;
  bool axes_[3];
  glm::vec3 given_{0.0f};
  glm::vec3 fromEuler_{0.0f};
  glm::vec3 toEuler_{0.0f};
  glm::quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
