/*
 * Builds a playable level in a private world and keeps pointers to its parts, so tests can set
 * state, step frames and read results. The constructor makes the store and the world; a test then
 * calls build(), directly or as a scene builder, before it touches any component pointer. build()
 * puts the boat selection and services in place, lets populate() create and wire the objects, and
 * looks up the game manager last. The fixture owns the services and the world holds plain pointers
 * to them, so the world has to be destroyed first.
 */
#pragma once
// A small level scene for the level-loop tests: preference store, game manager, HUD with every field of
// InGameUI, level manager with eight inactive boats (each with its net, catch, pulley and shark net), the
// fishing operation, the main camera with the follow camera and an audio source, and the sound manager.
// Optional physics and audio services. Frames are driven by hand at 60 per second.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
// The boat controller refers to these by handle; copying one needs them complete.
#include "engine/physics/rigid_body.h"
#include "game/boat/boat_controller.h"
#include "game/boat/camera_smooth_follow_with_rotation.h"
#include "game/boat/sound_manager.h"
#include "game/boat/steering_wheel.h"
#include "game/boat/water_surface.h"
#include "game/core/game_manager.h"
#include "game/core/global_variables.h"
#include "game/level/collision_handler.h"
#include "game/level/fishing_operation.h"
#include "game/level/in_game_ui.h"
#include "game/level/level_manager.h"
#include "game/level/shark_catch_net.h"
#include "game/paths/mover_rotator.h"
#include "tests/support/event_capture.h"
#include "tests/support/log_capture.h"

namespace level_testing {

// The step of every frame, so run(1.0f) is 60 frames.
inline constexpr float kDt = 1.0f / 60.0f;

struct LevelOptions {
  int levelTime = 150;
  int target = 5;
  int boat = 0;   // GlobalVariables.i_CurrentTrainSelected
  int ships = 8;  // entries in LevelManager::Ships
  bool physics = false;
  bool audio = false;
};

// The pieces of one boat that the level components look up.
struct BoatParts {
  engine::SceneObject* root = nullptr;
  engine::SceneObject* net = nullptr;       // "FILLED_FISH"
  engine::SceneObject* caught = nullptr;    // "COLLECTED_FISH"
  engine::SceneObject* pulley = nullptr;    // "Pulley"
  engine::SceneObject* sharkNet = nullptr;  // carries SharkCatchNet
  engine::SceneObject* bigFish = nullptr;
};

class LevelFixture : public ::testing::Test {
 protected:
  // Local height of the net at rest. The haul tests count from it: at 1.5 units/s the 5.28 units
  // up to y = 2 take 3.52 s.
  static constexpr float kNetStart = -3.28f;

  // The store is registered before any object exists, because the game manager made in populate()
  // takes its balance from it. Each test has its own store, so coins and unlocks do not leak
  // between tests.
  LevelFixture() {
    prefs = engine::PreferenceStore::inMemory();
    world = std::make_unique<engine::World>();
    world->services().prefs = prefs.get();
    events = std::make_unique<testing_support::EventCapture>(*world);
  }
  // The event capture was made on the world and must go before it. The world then goes while
  // physics, audio, store and log are still alive, since those are members destroyed after this
  // body.
  ~LevelFixture() override {
    events.reset();
    world.reset();
  }

  // Builds the level scene; it can also serve as a registered scene's builder (the manager survives reloads).
  void build(const LevelOptions& o = {}) {
    options = o;
    // On a reload these still point at objects of the previous scene. Without the clearing, boats
    // would grow to 16 entries with boat() returning a dead one, and the cached effect templates
    // would be handed to the new boats.
    boats.clear();
    explosion_ = burst_ = nullptr;
    trawler::GlobalVariables::of(*world).i_CurrentTrainSelected = o.boat;
    // Made once and kept across reloads, as the world holds a plain pointer to it. A later build()
    // without the option therefore does not remove it; the same holds for audio below.
    if (o.physics && !physics) {
      physics = std::make_unique<engine::PhysicsWorld>();
      physics->setGravity(glm::vec3(0.0f));  // no water here: the boat would sink
      world->services().physics = physics.get();
      world->stages().physics = physics.get();
    }
    if (o.audio && !audio) {
      audio = std::make_unique<engine::AudioSystem>();
      world->services().audio = audio.get();
    }
    {
      // The batch covers the whole of populate() and ends with this scope, before the manager is
      // looked up. Keep that order when adding objects.
      engine::World::CreationBatch batch(*world);
      populate(o);
    }
    gm = trawler::GameManager::Instance(*world);
  }

  void populate(const LevelOptions& o) {
    engine::World& w = *world;
    // A manager that survived a reload is kept and the preferences are left alone, so coins earned
    // before a retry stay: 1000 plus a 1500 payout remains 2500. Only the first build writes the
    // starting balance.
    if (!trawler::GameManager::Instance(*world)) {
      prefs->setInt("PlayerPref", -1);  // not a first run: the manager loads the balance below
      prefs->setInt("totalCoins", startCoins);
      w.createObject("GameManager").addComponent<trawler::GameManager>();
    }

    engine::SceneObject& hud = w.createObject("HUD");
    ui = &hud.addComponent<trawler::InGameUI>();
    ui->PausePopUp = &inactive("PausePopUp", &hud);
    ui->LC_PopUp = &inactive("LC_PopUp", &hud);
    ui->LF_PopUp = &inactive("LF_PopUp", &hud);
    ui->LC_Coins = &text("LC_Coins", *ui->LC_PopUp);
    ui->LC_Distance = &text("LC_Distance", *ui->LC_PopUp);
    ui->LC_FISHCOINS = &text("LC_FISHCOINS", *ui->LC_PopUp);
    ui->LC_CollectedCoinsINLevel = &text("LC_CollectedCoinsINLevel", *ui->LC_PopUp);
    ui->LF_Coins = &text("LF_Coins", *ui->LF_PopUp);
    ui->LF_CollectedCoinsINLevel = &text("LF_CollectedCoinsINLevel", *ui->LF_PopUp);
    ui->Time_text = &text("Time_text", hud);
    ui->star_text = &text("star_text", hud);
    // Starts hidden; tests switch it on to stand for a boat on a fishing spot.
    ui->CollectFish_Btn = &inactive("CollectFish_Btn", &hud);
    ui->FishCollectText = &text("FishCollectText", hud);
    // text() creates active objects, and the haul tests take this object's own active flag as the
    // sign that a message is showing.
    ui->FishCollectText->object().setActive(false);

    engine::SceneObject& lm = w.createObject("LevelManager");
    level = &lm.addComponent<trawler::LevelManager>();
    level->LevelTime = o.levelTime;
    level->TargetFishCollection = o.target;
    level->GreenBar = &w.createObject("GreenBar", &hud).addComponent<engine::Image>();
    for (int i = 0; i < o.ships; ++i) {
      // Boats are appended in index order to both lists, so boats[i] and Ships[i] are the same
      // boat and the selected index fits either.
      boats.push_back(makeBoat(i));
      level->Ships.emplace_back(boats.back().root);
    }

    fishing = &w.createObject("Fishing_Operation").addComponent<trawler::Fishing_Operation>();

    engine::SceneObject& cam = w.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<engine::Camera>();
    cam.addComponent<engine::AudioSource>();
    follow = &cam.addComponent<trawler::CameraSmoothFollowWithRotation>();
    follow->setEnabled(false);

    sound = &w.createObject("SoundManager").addComponent<trawler::SoundManager>();
    sound->blast = clip("blast");
    sound->gameOver = clip("gameOver");
    sound->boatHorn = clip("horn");
  }

  // Assembles one boat with every part the level's components look up, and switches off its root
  // at the end. The returned pointers are not owned; the world keeps the objects.
  BoatParts makeBoat(int i) {
    engine::World& w = *world;
    BoatParts b;
    b.root = &w.createObject("Boat" + std::to_string(i));
    b.root->setTag("Player");
    auto& hull = b.root->addComponent<engine::BoxCollider>();
    hull.size = {3.0f, 3.0f, 6.0f};
    b.root->addComponent<trawler::BoatController>();
    auto& crash = b.root->addComponent<trawler::CollisionHandler>();
    crash._cCollider = &hull;
    // The two effect templates are shared: the first boat creates them and the others get the same
    // objects.
    crash._Particle = explosion();
    crash._crackers = burst();
    w.createObject("View", b.root);
    b.net = &w.createObject("FilledFishNet", b.root);
    // Every boat uses the same tags, so a tag alone does not tell one boat's net from another's.
    // Tests compare what was found with boat().
    b.net->setTag("FILLED_FISH");
    b.net->transform().setLocalPosition({0.0f, kNetStart, 0.0f});
    b.caught = &w.createObject("CollectedFish", b.root);
    b.caught->setTag("COLLECTED_FISH");
    b.caught->addComponent<engine::MeshRenderer>().setEnabled(false);
    b.pulley = &w.createObject("Pulley", b.root);
    b.pulley->setTag("Pulley");
    auto& spin = b.pulley->addComponent<trawler::MoverRotator>();
    spin.isRotate = true;
    spin.rotateSpeed = 30.0f;
    spin.RotationDir = trawler::rotDirection::Right;
    // Fully configured but off, so enabling the component is all it takes to turn the pulley; the
    // haul tests read that flag.
    spin.setEnabled(false);
    b.sharkNet = &w.createObject("SharkNet", b.root);
    b.bigFish = &inactive("BigFish", b.root);
    // With both volumes centred on their objects, the hull spans z -3 to 3 and the net sphere of
    // radius 2 spans z -8 to -4, which leaves a gap of 1.
    b.sharkNet->transform().setLocalPosition({0.0f, 0.0f, -6.0f});  // astern, clear of the hull
    auto& netVolume = b.sharkNet->addComponent<engine::SphereCollider>();
    netVolume.radius = 2.0f;
    netVolume.isTrigger = true;
    b.sharkNet->addComponent<trawler::SharkCatchNet>().BigFish = b.bigFish;
    // Only the root is switched off. The children keep their own flags, so activating the root
    // brings the parts back while BigFish stays hidden until a catch.
    b.root->setActive(false);
    return b;
  }

  // The effect templates wait inactive in the scene.
  engine::SceneObject* explosion() {
    if (!explosion_) explosion_ = &inactive("Explosion", nullptr);
    return explosion_;
  }
  engine::SceneObject* burst() {
    if (!burst_) burst_ = &inactive("Burst", nullptr);
    return burst_;
  }

  engine::SceneObject& inactive(const std::string& name, engine::SceneObject* parent) {
    engine::SceneObject& o = world->createObject(name, parent);
    o.setActive(false);
    return o;
  }
  engine::Text& text(const std::string& name, engine::SceneObject& parent) {
    return world->createObject(name, &parent).addComponent<engine::Text>();
  }
  // The samples are all zero; what counts is the name, which oneShots() reports.
  static engine::AudioClipPtr clip(const std::string& name) {
    return std::make_shared<engine::AudioClip>(name, 8000, std::vector<float>(800, 0.0f));
  }

  // Uses the index from the last build(). at() throws when that index is not below the number of
  // ships, so a test that selects a boat out of range must not call this.
  const BoatParts& boat() const { return boats.at(static_cast<std::size_t>(options.boat)); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world->frame(kDt);
  }
  // Whole seconds of frames, rounded to the frame.
  void run(float seconds) { frames(static_cast<int>(std::lround(seconds / kDt))); }
  // Game time, not time spent in frames: while the time scale is 0, run() steps frames and this
  // value stands still.
  float now() const { return world->clock().time(); }

  bool logged(std::string_view line) const { return log.has(line); }
  int loggedCount(std::string_view line) const { return log.count(line); }
  // Empty also when the level was built without audio, so an empty result proves silence only with
  // that option set.
  std::vector<std::string> oneShots() const {
    std::vector<std::string> out;
    if (audio)
      for (const auto& s : audio->oneShots()) out.push_back(s.clip);
    return out;
  }
  // Looks at the object's own flag and ignores its parents; an empty handle counts as inactive.
  bool active(const engine::Ref<engine::SceneObject>& o) const { return o && o->activeSelf(); }

  // Read only when the first manager is made, so a test that wants another balance must set it
  // before its first build().
  int startCoins = 1000;
  LevelOptions options;
  std::unique_ptr<engine::PreferenceStore> prefs;
  std::unique_ptr<engine::PhysicsWorld> physics;  // outlive the world, whose objects unregister as they go
  std::unique_ptr<engine::AudioSystem> audio;
  // Declared before the world and so destroyed after it, which keeps the capture alive while the
  // world is torn down.
  testing_support::LogCapture log;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<testing_support::EventCapture> events;  // goes before the world

  // These are null until build() and, apart from the game manager, point to new objects after each
  // reload. Read them again after a scene change instead of holding a copy.
  trawler::GameManager* gm = nullptr;
  trawler::InGameUI* ui = nullptr;
  trawler::LevelManager* level = nullptr;
  trawler::Fishing_Operation* fishing = nullptr;
  trawler::CameraSmoothFollowWithRotation* follow = nullptr;
  trawler::SoundManager* sound = nullptr;
  std::vector<BoatParts> boats;

 private:
  engine::SceneObject* explosion_ = nullptr;
  engine::SceneObject* burst_ = nullptr;
};

}  // namespace level_testing
