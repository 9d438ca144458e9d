/*
 * Builds jointed figures from capsules and a sphere and animates them with looping poses. A pose
 * is a map from joint channels to curves, written with swing, hold, gait and with; clip completes
 * it with rest values, and figureController turns the pose table into one compiled state machine
 * that the figures share. buildSceneryFigure creates the objects, whose names have to match the
 * joint paths, then adds the animator and the selector to the root.
 */
#include "game/scenes/scenery_figure.h"

#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/world.h"
#include "engine/render/mesh_builders.h"
#include "game/menus/character_anim_selector.h"
#include "game/scenes/prefab_kit.h"

namespace trawler {
namespace {

using engine::Channel;
constexpr float kTau = 6.2831853f;

// The animated joints and their rest values; every pose writes all of them, so no pose leaks into the next.
// A limb hangs from its joint: a negative x turn swings it forward and up, a z turn away from the body
// is negative on the left and positive on the right.
struct Joint {
  // The path starts below the object that carries the animator, so "Body/ArmL" must match the
  // names given in buildSceneryFigure and limb.
  const char* path;
  Channel channel;
  float rest;
};
constexpr float kHip = 0.9f;  // height of the hips (the body's pivot) above the feet
// This table decides what a clip contains: clip walks it rather than the pose, so a pose entry for
// a channel not listed here would be dropped without notice. The 8 degree rest turns hold the arms
// slightly away from the torso.
const Joint kJoints[] = {
    {"Body", Channel::PositionY, kHip},      {"Body", Channel::RotationX, 0.0f},
    {"Body", Channel::RotationY, 0.0f},      {"Body/Head", Channel::RotationY, 0.0f},
    {"Body/ArmL", Channel::RotationX, 0.0f}, {"Body/ArmL", Channel::RotationZ, -8.0f},
    {"Body/ArmR", Channel::RotationX, 0.0f}, {"Body/ArmR", Channel::RotationZ, 8.0f},
    {"Body/LegL", Channel::RotationX, 0.0f}, {"Body/LegR", Channel::RotationX, 0.0f},
};

// value + amplitude · sin(2π t / period + phase), as a looping curve of five keys with matching slopes.
engine::AnimationCurve swing(float value, float amplitude, float period, bool opposite = false) {
  // Negating a sine is the same as shifting it by half a period, which is how paired limbs move
  // against each other.
  const float a = opposite ? -amplitude : amplitude;
  // The slope is the sine's steepest rate, reached where it crosses the middle value. For swing(0,
  // 25, 1) it is about 157 degrees per second: the curve leaves 0 at that rate, peaks at 25 after
  // 0.25 s, crosses 0 at 0.5 s and reaches -25 at 0.75 s. The last key repeats the first in value
  // and slope, so the loop has no jump or kink. The period must be above zero, as it is a divisor.
  const float slope = a * kTau / period;
  engine::AnimationCurve c({{0.0f, value, slope, slope},
                            {period * 0.25f, value + a, 0.0f, 0.0f},
                            {period * 0.5f, value, -slope, -slope},
                            {period * 0.75f, value - a, 0.0f, 0.0f},
                            {period, value, slope, slope}});
  // Curves in one clip may have different periods, so the shorter ones have to repeat while a
  // longer one still runs: "Dancing" turns the body over 1.6 s and bobs it every 0.4 s.
  c.setPostWrap(engine::CurveWrap::Loop);
  return c;
}

using Pose = std::map<std::pair<std::string, Channel>, engine::AnimationCurve>;

// Makes a looping clip with one curve for each row of kJoints: the pose's curve where it has one,
// else a constant at the rest value. An empty pose thus gives the rest stance.
engine::AnimationClipPtr clip(const std::string& name, Pose pose) {
  auto c = std::make_shared<engine::AnimationClip>(name, engine::ClipWrap::Loop);
  for (const Joint& j : kJoints) {
    auto it = pose.find({j.path, j.channel});
    c->add(j.path, j.channel, it != pose.end() ? it->second : engine::AnimationCurve::constant(j.rest));
  }
  // A pose made of held joints alone, such as "Dead" or "Crouch", has no swing to give the clip a
  // duration, so a clip without length gets one second to loop over.
  if (c->length() <= 0.0f) c->setLength(1.0f);
  return c;
}

// Keeps a joint still for the whole clip; angles are in degrees and the body's height is in the
// figure's unscaled units.
engine::AnimationCurve hold(float v) {
  return engine::AnimationCurve::constant(v);
}

// A walking gait: legs and arms swinging against each other.
Pose gait(float legs, float arms, float period) {
  // Each arm moves in phase with the leg on the other side, so the left leg and right arm go
  // forward together. Legs and arms are amplitudes in degrees to either side of hanging straight
  // down.
  return {{{"Body/LegL", Channel::RotationX}, swing(0, legs, period)},
          {{"Body/LegR", Channel::RotationX}, swing(0, legs, period, true)},
          {{"Body/ArmL", Channel::RotationX}, swing(0, arms, period, true)},
          {{"Body/ArmR", Channel::RotationX}, swing(0, arms, period)}};
}

// Entries in more replace those in base. "WithGun" relies on this: its gait already holds flat arm
// curves, and a plain insert would keep those instead of the raised arms at -80 and -60. The base
// is taken by value, so the caller's pose stays as it was.
Pose with(Pose base, const Pose& more) {
  for (const auto& [k, v] : more) base.insert_or_assign(k, v);
  return base;
}

// One state per selector parameter, entered while that parameter is on; "Stand" otherwise.
std::shared_ptr<const engine::CompiledController> figureController() {
  // The controller is built on the first call and then shared as const, so further figures cost no
  // new clips or compilation.
  static const std::shared_ptr<const engine::CompiledController> compiled = [] {
    // The body rises from its pivot while limbs hang from theirs, so its x turn reads the other
    // way: 10 leans "Run" forward and -90 lays "Dead" on its back. Arms mirror each other when
    // their z values have opposite signs. In "Dancing" both get the same swing, so one sinks to
    // -50 as the other rises to 130; in "PsycoRun" the opposite swing makes both dip to 120
    // together.
    const std::vector<std::pair<std::string, Pose>> poses = {
        {"WithGun", with(gait(25, 0, 1.0f), {{{"Body/ArmR", Channel::RotationX}, hold(-80)},
                                             {{"Body/ArmL", Channel::RotationX}, hold(-60)}})},
        {"ClimbingRope",
         {{{"Body/ArmL", Channel::RotationX}, swing(-150, 20, 1.2f)},
          {{"Body/ArmR", Channel::RotationX}, swing(-150, 20, 1.2f, true)},
          {{"Body/LegL", Channel::RotationX}, swing(-20, 20, 1.2f, true)},
          {{"Body/LegR", Channel::RotationX}, swing(-20, 20, 1.2f)}}},
        {"Dancing",
         {{{"Body", Channel::RotationY}, swing(0, 30, 1.6f)},
          {{"Body/ArmL", Channel::RotationZ}, swing(-90, 40, 0.8f)},
          {{"Body/ArmR", Channel::RotationZ}, swing(90, 40, 0.8f)},
          {{"Body", Channel::PositionY}, swing(kHip, 0.05f, 0.4f)}}},
        {"Sitting",
         {{{"Body", Channel::PositionY}, hold(kHip - 0.45f)},
          {{"Body/LegL", Channel::RotationX}, hold(-90)},
          {{"Body/LegR", Channel::RotationX}, hold(-90)},
          {{"Body/Head", Channel::RotationY}, swing(0, 10, 5.0f)}}},
        {"PsycoRun",
         with(gait(55, 0, 0.5f), {{{"Body/ArmL", Channel::RotationZ}, swing(-150, 30, 0.3f)},
                                  {{"Body/ArmR", Channel::RotationZ}, swing(150, 30, 0.3f, true)}})},
        {"TalkingOnPhone",
         {{{"Body/ArmR", Channel::RotationX}, hold(-140)},
          {{"Body/ArmR", Channel::RotationZ}, hold(-25)},
          {{"Body/Head", Channel::RotationY}, swing(0, 12, 3.0f)}}},
        {"GirlTalking",
         {{{"Body/ArmL", Channel::RotationX}, swing(-30, 15, 1.6f)},
          {{"Body/ArmR", Channel::RotationX}, swing(-30, 15, 1.6f, true)},
          {{"Body/Head", Channel::RotationY}, swing(0, 15, 2.4f)}}},
        {"TellingSecret",
         {{{"Body", Channel::RotationX}, hold(15)},
          {{"Body/ArmR", Channel::RotationX}, hold(-110)},
          {{"Body/Head", Channel::RotationY}, swing(20, 5, 2.0f)}}},
        {"SittingOnRoad",
         {{{"Body", Channel::PositionY}, hold(0.2f)},
          {{"Body", Channel::RotationX}, hold(-10)},
          {{"Body/LegL", Channel::RotationX}, hold(-80)},
          {{"Body/LegR", Channel::RotationX}, hold(-80)}}},
        {"Yelling",
         {{{"Body/ArmL", Channel::RotationX}, swing(-160, 20, 0.6f)},
          {{"Body/ArmR", Channel::RotationX}, swing(-160, 20, 0.6f, true)},
          {{"Body", Channel::RotationX}, hold(-8)}}},
        {"Hanging",
         {{{"Body/ArmL", Channel::RotationX}, hold(-180)},
          {{"Body/ArmR", Channel::RotationX}, hold(-180)},
          {{"Body/LegL", Channel::RotationX}, swing(0, 10, 2.0f)},
          {{"Body/LegR", Channel::RotationX}, swing(0, 10, 2.0f)}}},
        {"Run", with(gait(45, 40, 0.6f), {{{"Body", Channel::RotationX}, hold(10)}})},
        {"Walk", gait(25, 20, 1.0f)},
        {"Dead", {{{"Body", Channel::PositionY}, hold(0.15f)}, {{"Body", Channel::RotationX}, hold(-90)}}},
        {"Idle",
         {{{"Body/Head", Channel::RotationY}, swing(0, 8, 4.0f)},
          {{"Body/ArmL", Channel::RotationX}, swing(0, 3, 4.0f)},
          {{"Body/ArmR", Channel::RotationX}, swing(0, 3, 4.0f, true)}}},
        {"Crouch",
         {{{"Body", Channel::PositionY}, hold(kHip - 0.35f)},
          {{"Body", Channel::RotationX}, hold(20)},
          {{"Body/LegL", Channel::RotationX}, hold(-60)},
          {{"Body/LegR", Channel::RotationX}, hold(-60)}}},
        {"Shoot",
         {{{"Body/ArmL", Channel::RotationX}, hold(-90)},
          {{"Body/ArmR", Channel::RotationX}, hold(-90)},
          {{"Body", Channel::RotationY}, hold(10)}}},
        {"SlowRun", gait(35, 30, 0.8f)},
        {"NormalWalk", gait(20, 15, 1.2f)},
    };
    engine::AnimatorController c;
    c.addState("Stand", clip("Stand", {}));
    // Parameter and state share one name, so a row of the table is enough to add a pose. Each pose
    // gets a way in when its flag turns on and a way back to "Stand" when it turns off.
    for (const auto& [parameter, pose] : poses) {
      c.addParameter(parameter, engine::ParameterType::Bool);
      c.addState(parameter, clip(parameter, pose));
      c.addTransition("", parameter).conditions.push_back({parameter, engine::ConditionMode::If});
      c.addTransition(parameter, "Stand").conditions.push_back({parameter, engine::ConditionMode::IfNot});
    }
    c.entryState = "Stand";
    return engine::compile(c);
  }();
  return compiled;
}

// The limb is two objects: an empty pivot at the joint, which the clips turn, and a mesh child
// moved down by half its length. A 0.6 long arm is centred 0.3 below the shoulder, so it swings
// from its top end; a mesh placed on the pivot itself would spin about its middle. The pivot keeps
// the plain name because the joint paths look for it.
engine::SceneObject& limb(engine::World& world, engine::SceneObject& parent, const std::string& name,
                          const glm::vec3& joint, float length, float radius, const glm::vec3& colour) {
  engine::SceneObject& pivot = world.createObject(name, &parent);
  pivot.transform().setLocalPosition(joint);
  // The limb hangs from its joint.
  kit::meshObject(world, name + "Mesh", &pivot, engine::meshes::capsule(radius, length, 12, 4),
                  kit::material("figure", glm::vec4(colour, 1.0f)), {0.0f, -length * 0.5f, 0.0f});
  return pivot;
}

}  // namespace

CharacterAnimSelector& buildSceneryFigure(engine::World& world, const std::string& name,
                                          const glm::vec3& position, float heading, const FigureLook& look,
                                          engine::SceneObject* parent) {
  // The root carries placement, heading and scale, while the clips write only to the body and its
  // joints, so animation never moves the figure from where it was put.
  engine::SceneObject& root = world.createObject(name, parent);
  root.transform().setLocalPosition(position);
  root.transform().setLocalEulerAngles({0.0f, heading, 0.0f});
  // The parts are sized for a height of 1.75, so 2.1 gives a scale of 1.2. Scaling the root also
  // scales the height offsets in the poses, and a tall figure sits down in proportion.
  const float s = look.height / 1.75f;
  root.transform().setLocalScale(glm::vec3(s));

  engine::SceneObject& body = world.createObject("Body", &root);
  // The body's pivot is at the hips, which leaves the root's origin at the feet and lets a pose
  // lower the whole figure by changing one height.
  body.transform().setLocalPosition({0.0f, kHip, 0.0f});
  kit::meshObject(world, "Torso", &body, engine::meshes::capsule(0.2f, 0.65f, 12, 4),
                  kit::material("figure", glm::vec4(look.shirt, 1.0f)), {0.0f, 0.3f, 0.0f});
  kit::meshObject(world, "Head", &body, engine::meshes::sphere(0.13f, 14, 10),
                  kit::material("figure", glm::vec4(look.skin, 1.0f)), {0.0f, 0.78f, 0.0f});

  // Joint positions are relative to the hips: the shoulders are 0.58 above them, and the legs
  // start at hip height and are kHip long, so they reach down to the root's origin.
  limb(world, body, "ArmL", {-0.26f, 0.58f, 0.0f}, 0.6f, 0.06f, look.shirt);
  limb(world, body, "ArmR", {0.26f, 0.58f, 0.0f}, 0.6f, 0.06f, look.shirt);
  limb(world, body, "LegL", {-0.1f, 0.0f, 0.0f}, kHip, 0.08f, look.trousers);
  limb(world, body, "LegR", {0.1f, 0.0f, 0.0f}, kHip, 0.08f, look.trousers);

  root.addComponent<engine::Animator>().setController(figureController());
  return root.addComponent<CharacterAnimSelector>();
}

}  // namespace trawler
