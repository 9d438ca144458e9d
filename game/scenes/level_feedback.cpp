/*
 * Turns changes in the level's state into things seen on screen. Each frame LevelFeedback polls
 * the level's components, compares the catches and the crash with what it remembers, and starts an
 * effect when something is new. Catch lines and splashes become objects of their own, HudFlyer and
 * SplashEffect, which animate and then destroy themselves. The camera shake spans two hooks: the
 * late one adds an offset and the next onFrame takes it back.
 */
#include "game/scenes/level_feedback.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/boat/boat_controller.h"
#include "game/level/collision_handler.h"
#include "game/level/fishing_operation.h"
#include "game/level/level_manager.h"
#include "game/level/shark_catch_net.h"
#include "game/scenes/prefab_kit.h"

namespace trawler {
namespace {

constexpr glm::vec4 kRed{1.0f, 0.27f, 0.22f, 1.0f};
constexpr float kKnotsPerUnit = 1.944f;  // a unit is a metre: metres per second to knots

}  // namespace

void LevelFeedback::onFrame() {
  // Undo last frame's shake before the follow camera reads where it is.
  if (engine::SceneObject* cam = shaken_.get())
    cam->transform().setPosition(cam->transform().position() - shakeOffset_);
  // Forgetting the camera makes each offset come off once; after a late step without a shake there
  // is nothing to subtract.
  shaken_ = nullptr;
  shakeOffset_ = glm::vec3(0.0f);
  showClock();
  showHaul(world().clock().unscaledDeltaTime());
  showSpeed();
  showFailure();
  showCatches();
}

// The offset shrinks with the time left: with 0.3 of the 0.6 seconds to go, each axis stays within
// 0.175. Time runs down even when no main camera is found.
void LevelFeedback::onLateFrame() {
  if (shakeLeft_ <= 0.0f) return;
  shakeLeft_ -= world().clock().unscaledDeltaTime();
  engine::SceneObject* cam = world().findWithTag(engine::Camera::kMainCameraTag);
  if (!cam) return;
  std::uniform_real_distribution<float> jitter(-1.0f, 1.0f);
  const float strength = 0.35f * std::max(shakeLeft_, 0.0f) / kShakeSeconds;
  shakeOffset_ = strength * glm::vec3(jitter(random_), jitter(random_), jitter(random_));
  cam->transform().setPosition(cam->transform().position() + shakeOffset_);
  shaken_ = cam;
}

void LevelFeedback::showClock() {
  engine::Text* text = clock.get();
  LevelManager* level = LevelManager::instance(world()).get();
  if (!text || !level) return;
  const float left = static_cast<float>(level->temp_time);
  // A level with LevelTime at zero or below never warns, and once the result is taken the colour
  // and scale return to normal.
  const bool running = level->LevelTime > 0 && !level->resultTaken;
  const bool warn = running && left <= kWarnSeconds;
  text->colour = warn ? kRed : clockColour;
  float scale = 1.0f;
  if (warn && left <= kPulseSeconds) {
    // One beat a second, on the unscaled clock so it beats on a paused frame as well.
    const float beat = std::fmod(world().clock().unscaledTime(), 1.0f);
    scale = 1.0f + 0.18f * std::exp(-6.0f * beat);
  }
  text->transform().setLocalScale(glm::vec3(scale, scale, 1.0f));
}

// haulTime_ is -1 when idle and counts up from 0 once a haul starts, running on to six seconds
// even if CollectBtnPressed clears early. If the flag is still set after that, the ring hides but
// the count is not reset, so one long press cannot start a second ring.
void LevelFeedback::showHaul(float dt) {
  engine::Image* ring = haulRing.get();
  Fishing_Operation* fishing = Fishing_Operation::instance(world()).get();
  if (!ring) return;
  const bool hauling = fishing && fishing->CollectBtnPressed;
  if (hauling && haulTime_ < 0.0f) haulTime_ = 0.0f;
  if (haulTime_ >= 0.0f) haulTime_ += dt * world().clock().timeScale();
  if (haulTime_ > kHaulSeconds && !hauling) haulTime_ = -1.0f;
  const bool show = haulTime_ >= 0.0f && haulTime_ <= kHaulSeconds;
  // The ring sits on its dim track, which shows and hides the pair.
  engine::SceneObject& shown = ring->object().parent() ? *ring->object().parent() : ring->object();
  if (shown.activeSelf() != show) shown.setActive(show);
  if (show) ring->setFillAmount(haulTime_ / kHaulSeconds);
}

void LevelFeedback::showSpeed() {
  engine::Text* text = speed.get();
  BoatController* boat = BoatController::instance(world()).get();
  if (!text) return;
  const engine::RigidBody* body = boat ? boat->rb.get() : nullptr;
  const glm::vec3 v = body ? body->velocity() : glm::vec3(0.0f);
  const int knots = static_cast<int>(std::lround(std::hypot(v.x, v.z) * kKnotsPerUnit));
  const std::string s = std::to_string(knots) + " 节";
  if (text->text != s) text->text = s;
}

// The crash is looked for before the reason is written, so a crash and a failed panel appearing in
// the same frame still give the crash reason. The reason goes only into an empty label, so the
// first one stays.
void LevelFeedback::showFailure() {
  engine::SceneObject* crash = world().find(CollisionHandler::kCrashViewName);
  if (crash && !crashSeen_) {
    crashSeen_ = true;
    shakeLeft_ = kShakeSeconds;
    splash(crash->transform().position(), "CrashSplash");
  }
  engine::SceneObject* panel = failedPanel.get();
  engine::Text* reason = failedReason.get();
  if (panel && reason && panel->activeInHierarchy() && reason->text.empty())
    reason->text = crashSeen_ ? crashReason() : timeReason();
}

// Catches are told from running totals: a rise from 40 to 55 flies +15. A fall shows nothing but
// is remembered, so the next rise is measured from the lower total.
void LevelFeedback::showCatches() {
  const float dt = world().clock().unscaledDeltaTime();
  if (Fishing_Operation* fishing = Fishing_Operation::instance(world()).get()) {
    if (fishing->TotalFishCollection > fishSeen_)
      fly("+" + std::to_string(fishing->TotalFishCollection - fishSeen_) + "千克",
          glm::vec4(1.0f, 0.84f, 0.25f, 1.0f));
    fishSeen_ = fishing->TotalFishCollection;
  }
  if (SharkCatchNet* net = SharkCatchNet::instance(world()).get()) {
    if (net->BigFishCount > sharksSeen_) {
      fly("鲨鱼 +1", glm::vec4(0.55f, 0.85f, 1.0f, 1.0f));
      splash(net->transform().position(), "SharkSplash");
    }
    sharksSeen_ = net->BigFishCount;
  }
  if (engine::Text* text = counter.get(); text && counterPulse_ > 0.0f) {
    counterPulse_ = std::max(0.0f, counterPulse_ - dt);
    const float s =
        1.0f + 0.25f * std::sin(3.14159f * (1.0f - counterPulse_ / 0.4f)) * (counterPulse_ > 0.0f);
    text->transform().setLocalScale(glm::vec3(s, s, 1.0f));
  }
}

// The label is a child of the counter, so the distance between the two is divided by the counter's
// world scale: 300 below at scale 0.5 becomes 600, plus the 110 further down. The floor on the
// scale prevents a division by zero.
void LevelFeedback::fly(const std::string& text, const glm::vec4& colour) {
  engine::Text* target = counter.get();
  if (!target) return;
  engine::SceneObject* start = message.get();
  const float scale = std::max(target->transform().lossyScale().x, 1e-4f);
  const glm::vec3 d =
      start ? start->transform().position() - target->transform().position() : glm::vec3(0.0f, -200.0f, 0.0f);
  // Under the announcement's line, so the two never print over each other.
  const glm::vec2 from = glm::vec2(d) / scale + glm::vec2(0.0f, -110.0f);
  engine::Text& label =
      kit::text(world(), "CatchFlyer", target->object(), {{0.5f, 0.5f}, from, {400, 90}}, text, 60, colour);
  label.object().addComponent<HudFlyer>().from = from;
  counterPulse_ = 0.4f + HudFlyer::kFlight;
}

// The line holds still for 0.35 seconds and flies for the other 0.75. At age 0.725 t is 0.5: it is
// halfway, at opacity 0.75 and scale 0.775.
void HudFlyer::onFrame() {
  age += world().clock().unscaledDeltaTime();
  auto* rect = object().getComponent<engine::RectTransform>();
  auto* text = object().getComponent<engine::Text>();
  if (age >= kFlight || !rect || !text) {
    world().destroy(object());
    return;
  }
  // A beat where it was announced, then an eased flight into the counter, fading as it lands.
  const float t = std::clamp((age - 0.35f) / (kFlight - 0.35f), 0.0f, 1.0f);
  const float eased = t * t * (3.0f - 2.0f * t);
  rect->anchoredPosition = from * (1.0f - eased);
  text->colour.w = 1.0f - t * t;
  const float s = 1.0f - 0.45f * eased;
  object().transform().setLocalScale(glm::vec3(s, s, 1.0f));
}

void LevelFeedback::splash(const glm::vec3& at, const char* name) {
  engine::World& w = world();
  engine::SceneObject& root = w.createObject(name);
  root.transform().setPosition(glm::vec3(at.x, 0.2f, at.z));
  auto& effect = root.addComponent<SplashEffect>();
  static const auto drop = engine::meshes::sphere(0.5f, 10, 6);
  static const auto foam = engine::meshes::torus(1.0f, 0.18f, 32, 6);
  const auto white = kit::material("splash", glm::vec4(0.95f, 0.98f, 1.0f, 1.0f), engine::Shading::Unlit);
  const auto flash = kit::material("blast", glm::vec4(1.0f, 0.62f, 0.18f, 1.0f), engine::Shading::Unlit,
                                   glm::vec3(1.0f, 0.5f, 0.1f));
  kit::meshObject(w, "Foam", &root, foam, white, glm::vec3(0.0f), glm::vec3(0.0f),
                  glm::vec3(1.0f, 0.3f, 1.0f));
  kit::meshObject(w, "Blast", &root, drop, flash, glm::vec3(0.0f, 0.8f, 0.0f), glm::vec3(0.0f),
                  glm::vec3(2.4f));
  // SplashEffect matches velocities to children by index, so the foam must stay the first child
  // and the blast the second. These two unused entries make the drops start at index 2 in both
  // lists.
  effect.velocities = {glm::vec3(0.0f), glm::vec3(0.0f)};
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int i = 0; i < 28; ++i) {
    const float a = 6.2831853f * unit(random_), out = 2.0f + 5.0f * unit(random_),
                up = 5.0f + 7.0f * unit(random_);
    kit::meshObject(w, "Drop", &root, drop, white, glm::vec3(0.0f), glm::vec3(0.0f),
                    glm::vec3(0.35f + 0.5f * unit(random_)));
    effect.velocities.push_back({out * std::cos(a), up, out * std::sin(a)});
  }
}

void SplashEffect::onFrame() {
  const float dt = world().clock().deltaTime();
  age += dt;
  if (age >= kLife) {
    world().destroy(object());
    return;
  }
  const float t = age / kLife;
  std::size_t i = 0;
  for (engine::Transform* child : transform().children()) {
    engine::Transform& c = *child;
    if (i == 0) {  // the foam ring spreads
      const float r = 1.0f + 7.0f * std::sqrt(t);
      c.setLocalScale(glm::vec3(r, 0.3f, r));
    } else if (i == 1) {  // the blast swells and is gone in a third of the time
      // The blast grows from 2.4 to about 5.4, then gets scale 0 rather than being removed, which
      // would shift the index of every drop.
      const float s = t < 0.33f ? 2.4f + 9.0f * t : 0.0f;
      c.setLocalScale(glm::vec3(s));
    } else if (i < velocities.size()) {
      glm::vec3& v = velocities[i];
      v.y -= 18.0f * dt;
      glm::vec3 p = c.localPosition() + v * dt;
      // A landed drop stops at the root's height and loses its speed, so gravity cannot build up
      // while it lies there shrinking.
      if (p.y < 0.0f) p.y = 0.0f, v = glm::vec3(0.0f);
      c.setLocalPosition(p);
      c.setLocalScale(c.localScale() * (1.0f - 0.6f * dt));
    }
    ++i;
  }
}

}  // namespace trawler
