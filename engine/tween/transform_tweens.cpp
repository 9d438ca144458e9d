/*
 * Reads an object's transform when a tween starts, then writes values between that start and a
 * target as Tween supplies eased progress. Each kind computes from its stored start rather than
 * from the last frame's result, so steps do not add up errors. Start values are taken in begin(),
 * after the delay, and extent() depends on them for speed-based moves and turns to Euler targets.
 * Landing writes the stored ends directly instead of interpolating.
 */
#include "engine/tween/transform_tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/math/math.h"

namespace engine {
namespace {

// An absent axis gets 0 as well as a false flag: a By rotation uses all three numbers without
// looking at the flags, and 0 there means no turn.
void unpack(const AxisValues& values, bool (&axes)[3], glm::vec3& given) {
  const std::optional<float>* v[3] = {&values.x, &values.y, &values.z};
  for (int i = 0; i < 3; ++i) {
    axes[i] = v[i]->has_value();
    given[i] = v[i]->value_or(0.0f);
  }
}

constexpr float kPunchSwings = 3.0f;

}  // namespace

// --- AxisTween -------------------------------------------------------------------------------------------

AxisTween::AxisTween(SceneObject& object, Channel channel, Mode mode, const AxisValues& values,
                     TweenOptions options)
    : Tween(&object, std::move(options)), channel_(channel), mode_(mode) {
  unpack(values, axes_, given_);
}

// The engine replaces running tweens by this value, so a move ends another move or a path on the
// same object but leaves a scale running.
TweenProperty AxisTween::property() const {
  return channel_ == Channel::Position ? TweenProperty::Position : TweenProperty::Scale;
}

glm::vec3 AxisTween::read(const SceneObject& o) const {
  const Transform& t = o.transform();
  // Scale is local whatever space the options name.
  if (channel_ == Channel::Scale) return t.localScale();
  return options().space == Space::World ? t.position() : t.localPosition();
}

void AxisTween::write(SceneObject& o, const glm::vec3& v) const {
  Transform& t = o.transform();
  if (channel_ == Channel::Scale)
    t.setLocalScale(v);
  else if (options().space == Space::World)
    t.setPosition(v);
  else
    t.setLocalPosition(v);
}

glm::vec3 AxisTween::withGiven(glm::vec3 base, const glm::vec3& values) const {
  for (int i = 0; i < 3; ++i)
    if (axes_[i]) base[i] = values[i];
  return base;
}

void AxisTween::created(SceneObject* o) {
  // Only From acts before the delay. The original must be read before the write, as begin() will
  // find the object already on the given values.
  if (mode_ != Mode::From) return;
  original_ = read(*o);
  write(*o, withGiven(original_, given_));
}

void AxisTween::begin(SceneObject* o) {
  const glm::vec3 now = read(*o);
  switch (mode_) {
    case Mode::To:
      from_ = now;
      to_ = withGiven(now, given_);
      break;
    case Mode::From:
      from_ = withGiven(now, given_);
      // With the object at x = 5 and a given x of 0, created() stored 5 and wrote 0, so this runs
      // from 0 to 5. Axes not given get the same value at both ends and add nothing to extent().
      to_ = withGiven(now, original_);
      break;
    case Mode::By:
      from_ = now;
      to_ = withGiven(now, now + given_);
      break;
  }
}

float AxisTween::apply(SceneObject* o, float f) {
  // Only the tweened axes are written: the others keep whatever moved them meanwhile.
  glm::vec3 v = read(*o);
  for (int i = 0; i < 3; ++i)
    if (axes_[i]) v[i] = from_[i] + (to_[i] - from_[i]) * f;
  write(*o, v);
  return f;
}

float AxisTween::land(SceneObject* o, bool atEnd) {
  // Axes not given are read afresh here too, so landing does not undo what moved them meanwhile.
  write(*o, withGiven(read(*o), atEnd ? to_ : from_));
  return atEnd ? 1.0f : 0.0f;
}

float AxisTween::extent() const {
  // Straight-line distance over the axes together: offsets of 3 and 4 make 5, which at 5 units per
  // second takes 1 s.
  return glm::length(to_ - from_);
}

// --- PunchScaleTween -------------------------------------------------------------------------------------

PunchScaleTween::PunchScaleTween(SceneObject& object, const glm::vec3& amplitude, TweenOptions options)
    : Tween(&object, std::move(options)), amplitude_(amplitude) {
  // Tween eases progress before apply() sees it, so Linear leaves f as the plain share of time.
  setEase(Ease::Linear);
}

void PunchScaleTween::begin(SceneObject* o) {
  start_ = o->transform().localScale();
}

float PunchScaleTween::apply(SceneObject* o, float f) {
  // The factor 1 - f shrinks each swing. At f = 1/12 the sine is 1 and the swing about 0.92; at f
  // = 1/4 the sine is -1 and the swing -0.75.
  const float swing = (1.0f - f) * std::sin(2.0f * 3.14159265358979f * kPunchSwings * f);
  o->transform().setLocalScale(start_ + amplitude_ * swing);
  return f;
}

float PunchScaleTween::land(SceneObject* o, bool atEnd) {
  // Both ends are the start scale, so the direction of the cycle does not matter.
  o->transform().setLocalScale(start_);
  return atEnd ? 1.0f : 0.0f;
}

float PunchScaleTween::extent() const {
  return std::max({std::abs(amplitude_.x), std::abs(amplitude_.y), std::abs(amplitude_.z)});
}

// --- RotateTween -----------------------------------------------------------------------------------------

RotateTween::RotateTween(SceneObject& object, Mode mode, const AxisValues& degrees, TweenOptions options)
    : Tween(&object, std::move(options)), mode_(mode) {
  unpack(degrees, axes_, given_);
}

void RotateTween::writeEuler(SceneObject& o, const glm::vec3& degrees) const {
  if (options().space == Space::World)
    o.transform().setEulerAngles(degrees);
  else
    o.transform().setLocalEulerAngles(degrees);
}

// A quaternion product applies its right-hand factor first, so the order decides whether the turn
// is about the world's axes or the object's own.
void RotateTween::writeBy(SceneObject& o, const glm::quat& turn) const {
  if (options().space == Space::World)
    o.transform().setRotation(turn * startRotation_);
  else
    o.transform().setLocalRotation(startRotation_ * turn);
}

void RotateTween::begin(SceneObject* o) {
  const Transform& t = o->transform();
  const bool world = options().space == Space::World;
  if (mode_ == Mode::By) {
    startRotation_ = world ? t.rotation() : t.localRotation();
    return;
  }
  fromEuler_ = world ? t.eulerAngles() : t.localEulerAngles();
  toEuler_ = fromEuler_;
  // From 350 to a given 10 the difference is 20, so the target becomes 370 and the angle does not
  // sweep back through 340 degrees. Axes not given keep target equal to start and are written back
  // at that value each frame.
  for (int i = 0; i < 3; ++i)
    if (axes_[i]) toEuler_[i] = fromEuler_[i] + math::deltaAngle(fromEuler_[i], given_[i]);
}

float RotateTween::apply(SceneObject* o, float f) {
  if (mode_ == Mode::By)
    writeBy(*o, math::fromEuler(given_ * f));
  else
    writeEuler(*o, fromEuler_ + (toEuler_ - fromEuler_) * f);
  return f;
}

float RotateTween::land(SceneObject* o, bool atEnd) {
  if (mode_ == Mode::By) {
    if (atEnd)
      writeBy(*o, math::fromEuler(given_));
    else
      writeBy(*o, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  } else {
    writeEuler(*o, atEnd ? toEuler_ : fromEuler_);
  }
  return atEnd ? 1.0f : 0.0f;
}

float RotateTween::extent() const {
  const glm::vec3 turn = mode_ == Mode::By ? given_ : toEuler_ - fromEuler_;
  // The axis that turns furthest sets the time: 90 and 30 degrees at 45 per second take 2 s.
  return std::max({std::abs(turn.x), std::abs(turn.y), std::abs(turn.z)});
}

}  // namespace engine
