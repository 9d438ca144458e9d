/*
 * Checks that spent particle effects are removed and that scenery parts are merged by material.
 * The effect tests attach a watcher to an object and step the world in 1/60 s frames around the
 * watcher's half-second checks, seeing whether the object is destroyed, switched off or kept. The
 * combine tests build a root with box parts and run one frame, in which the pass replaces
 * single-material renderers with combined children, so the parts must be in place before that
 * frame. Both kinds share the world, the animation system and the log capture of one base fixture.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/animation_system.h"
#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/level/auto_destruct.h"
#include "game/level/combine_children.h"
#include "tests/support/log_capture.h"

using trawler::CFX_AutoDestructShuriken;
using trawler::WFX_AutoDestructShuriken;

namespace {

// Frame length of these tests; run() rounds to whole frames, so 1.45 s is 87 of them.
constexpr float kDt = 1.0f / 60.0f;

class EffectsTest : public ::testing::Test {
 protected:
  EffectsTest() {
    world.services().animation = &animation;
    world.stages().animation = &animation;
  }
  // A one-shot burst whose particles live `lifetime` seconds, or a looping emitter.
  static void configure(engine::ParticleSystem& p, float lifetime, bool looping) {
    // The burst of five comes at time 0 in both kinds. A one-shot emits nothing more, so it is
    // spent once `lifetime` has passed; a looping one adds 20 particles a second.
    p.looping = looping;
    p.duration = 0.1f;
    p.startLifetime = lifetime;
    p.rateOverTime = looping ? 20.0f : 0.0f;
    p.bursts = {engine::ParticleBurst{0.0f, 5}};
  }
  engine::SceneObject& effect(float lifetime = 1.2f, bool looping = false) {
    engine::World::CreationBatch batch(world);
    engine::SceneObject& o = world.createObject("Effect");
    configure(o.addComponent<engine::ParticleSystem>(), lifetime, looping);
    return o;
  }
  void run(float seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kDt)); i < n; ++i) world.frame(kDt);
  }

  // Declared before the world, which keeps a pointer to it and so must be destroyed first.
  engine::AnimationSystem animation;
  engine::World world;
  testing_support::LogCapture captured;
  std::vector<std::string>& logs = captured.lines;
};

struct RemovalCase {
  const char* name;
  bool wfx;
  bool onlyDeactivate;
};

class Removal : public EffectsTest, public ::testing::WithParamInterface<RemovalCase> {};

}  // namespace

TEST_P(Removal, ASpentEffectGoesAtTheThirdCheck) {
  const RemovalCase& c = GetParam();
  // A life of 1.2 s ends between the checks at 1.0 and 1.5 s, so the effect outlasts its particles
  // until the later one.
  engine::SceneObject& o = effect(1.2f);
  // The destroying cases end the object, so `o` may be read only after the Ref is seen to hold.
  engine::Ref<engine::SceneObject> ref(o);
  if (c.wfx)
    o.addComponent<WFX_AutoDestructShuriken>().OnlyDeactivate = c.onlyDeactivate;
  else
    o.addComponent<CFX_AutoDestructShuriken>().OnlyDeactivate = c.onlyDeactivate;
  run(1.45f);  // checks at 0.5 and 1.0 s found it alive
  ASSERT_TRUE(ref);
  EXPECT_TRUE(o.activeSelf());
  run(0.1f);  // the check at 1.5 s finds it spent
  if (c.onlyDeactivate) {
    ASSERT_TRUE(ref);
    EXPECT_FALSE(o.activeSelf());
  } else {
    EXPECT_FALSE(ref);
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, Removal,
                         ::testing::Values(RemovalCase{"CfxDestroys", false, false},
                                           RemovalCase{"CfxDeactivates", false, true},
                                           RemovalCase{"WfxDestroys", true, false},
                                           RemovalCase{"WfxDeactivates", true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(EffectsTest, ALoopingEffectIsNeverRemoved) {
  engine::SceneObject& a = effect(0.5f, true);
  a.addComponent<CFX_AutoDestructShuriken>();
  engine::SceneObject& b = effect(0.5f, true);
  b.addComponent<WFX_AutoDestructShuriken>();
  engine::Ref<engine::SceneObject> ra(a), rb(b);
  // About twenty checks pass. At 20 particles a second living 0.5 s, some ten are alive at a time,
  // so none of the checks finds the emitter spent.
  run(10.0f);
  EXPECT_TRUE(ra && ra->activeSelf());
  EXPECT_TRUE(rb && rb->activeSelf());
}

TEST_F(EffectsTest, AChildSystemStillAliveKeepsTheEffect) {
  // The root's own particles are gone by the check at 0.5 s. The child's live 1.2 s, so the whole
  // effect has to last until the check at 1.5 s.
  engine::SceneObject& o = effect(0.3f);
  {
    engine::World::CreationBatch batch(world);
    engine::SceneObject& sparks = world.createObject("Sparks", &o);
    configure(sparks.addComponent<engine::ParticleSystem>(), 1.2f, false);
  }
  o.addComponent<CFX_AutoDestructShuriken>();
  engine::Ref<engine::SceneObject> ref(o);
  run(1.45f);
  EXPECT_TRUE(ref);
  run(0.1f);
  EXPECT_FALSE(ref);
}

TEST_F(EffectsTest, ADeactivatedCfxEffectCanBePlayedAgain) {
  engine::SceneObject& o = effect(0.3f);
  o.addComponent<CFX_AutoDestructShuriken>().OnlyDeactivate = true;
  run(0.55f);
  ASSERT_FALSE(o.activeSelf());
  o.setActive(true);  // replays the burst and restarts the watch
  // The half second counts from the reactivation: still on after 0.45 s, off after 0.55 s.
  run(0.45f);
  EXPECT_TRUE(o.activeSelf());
  run(0.1f);
  EXPECT_FALSE(o.activeSelf());
}

TEST_F(EffectsTest, WithoutAParticleSystemCfxEndsQuietlyAndWfxReports) {
  engine::SceneObject& a = world.createObject("Plain");
  a.addComponent<CFX_AutoDestructShuriken>();
  engine::SceneObject& b = world.createObject("Bare");
  b.addComponent<WFX_AutoDestructShuriken>();
  run(2.0f);
  EXPECT_TRUE(a.activeSelf());
  EXPECT_TRUE(b.activeSelf());
  // Two seconds would hold four checks, yet one line is logged: the CFX variant ends silently and
  // the WFX one reports once.
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0],
            "WFX_AutoDestructShuriken on \"Bare\" has no particle system to watch; the effect stays");
}

namespace {

class CombineTest : public EffectsTest {
 protected:
  // A part under `parent`: a unit box at `at`, drawn with the given materials.
  engine::SceneObject& part(engine::SceneObject& parent, const std::string& name, const glm::vec3& at,
                            std::vector<std::shared_ptr<engine::Material>> materials) {
    engine::SceneObject& o = world.createObject(name, &parent);
    o.transform().setLocalPosition(at);
    // The parts share one box mesh, so a combined mesh of n parts has n times its vertices and
    // indices.
    o.addComponent<engine::MeshFilter>(box);
    auto& r = o.addComponent<engine::MeshRenderer>();
    for (auto& m : materials) r.addMaterial(m);
    return o;
  }
  std::vector<engine::SceneObject*> combined(engine::SceneObject& root) const {
    // Found by name and kept in child order, which is the order in which the materials were met.
    std::vector<engine::SceneObject*> out;
    for (engine::Transform* c : root.transform().children())
      if (c->object().name() == "Combined mesh") out.push_back(&c->object());
    return out;
  }
  std::shared_ptr<engine::Mesh> box = engine::meshes::box(glm::vec3(1.0f));
};

}  // namespace

TEST_F(CombineTest, MergesPartsPerMaterialNameIntoChildrenAtTheRoot) {
  auto wood = engine::Material::make("Wood");
  auto woodToo = engine::Material::make("Wood", glm::vec4(1, 0, 0, 1));  // another material of the same name
  auto stone = engine::Material::make("Stone");
  engine::SceneObject* root;
  engine::SceneObject *a, *b, *c, *multi, *hidden;
  {
    engine::World::CreationBatch batch(world);
    root = &world.createObject("Scenery");
    // The offset shows which space the vertices are in: in the root's, A spans x 0.5..1.5; in
    // world space it would start at 10.5.
    root->transform().setPosition({10.0f, 0.0f, 0.0f});
    a = &part(*root, "A", {1, 0, 0}, {wood});
    b = &part(*root, "B", {0, 0, 5}, {woodToo});
    c = &part(*root, "C", {0, 2, 0}, {stone});
    // Multi carries both names but adds no vertices: the wood mesh has two boxes, from A and B,
    // and the stone mesh one, from C.
    multi = &part(*root, "Multi", {0, 0, -5}, {wood, stone});
    hidden = &part(*root, "Hidden", {0, 9, 0}, {stone});
    hidden->setActive(false);
    root->addComponent<trawler::CombineChildren>();
  }
  world.frame(kDt);  // the pass runs at start; the parts' renderers go at the end of the frame

  std::vector<engine::SceneObject*> merged = combined(*root);
  ASSERT_EQ(merged.size(), 2u);  // Wood first, as met first, then Stone
  const auto* woodRenderer = merged[0]->getComponent<engine::MeshRenderer>();
  ASSERT_EQ(woodRenderer->materialCount(), 1u);
  EXPECT_EQ(woodRenderer->materials()[0].material, wood);  // the first met stands for both
  EXPECT_EQ(merged[1]->getComponent<engine::MeshRenderer>()->materials()[0].material, stone);
  EXPECT_EQ(merged[0]->transform().localPosition(), glm::vec3(0.0f));

  const engine::Mesh& woodMesh = *merged[0]->getComponent<engine::MeshFilter>()->sharedMesh();
  EXPECT_EQ(woodMesh.subMeshCount(), 1);
  EXPECT_EQ(woodMesh.vertexCount(), 2 * box->vertexCount());
  EXPECT_EQ(woodMesh.indexCount(), 2 * box->indexCount());
  // Parts are placed in the root's space: A spans x 0.5..1.5, B z 4.5..5.5.
  engine::Bounds bw = woodMesh.bounds();
  // B is centred at x = 0 and reaches down to -0.5, A reaches up to 1.5, so the merged bounds run
  // from one part's edge to the other's.
  EXPECT_NEAR(bw.min.x, -0.5f, 1e-4f);
  EXPECT_NEAR(bw.max.x, 1.5f, 1e-4f);
  EXPECT_NEAR(bw.max.z, 5.5f, 1e-4f);
  const engine::Mesh& stoneMesh = *merged[1]->getComponent<engine::MeshFilter>()->sharedMesh();
  EXPECT_EQ(stoneMesh.vertexCount(), box->vertexCount());  // the inactive part is not combined

  EXPECT_EQ(a->getComponent<engine::MeshRenderer>(), nullptr);
  EXPECT_EQ(b->getComponent<engine::MeshRenderer>(), nullptr);
  EXPECT_EQ(c->getComponent<engine::MeshRenderer>(), nullptr);
  EXPECT_NE(a->getComponent<engine::MeshFilter>(), nullptr);         // filters stay
  EXPECT_NE(multi->getComponent<engine::MeshRenderer>(), nullptr);   // several materials: left as it was
  EXPECT_NE(hidden->getComponent<engine::MeshRenderer>(), nullptr);  // inactive: untouched
}

// The combined mesh is made by its first reader (a headless run never holds it), from the parts as they were
// at the pass: moving a part or giving it another mesh afterwards changes nothing.
TEST_F(CombineTest, TheCombinedMeshIsMadeWhenFirstReadFromThePartsAsTheyWereAtThePass) {
  auto wood = engine::Material::make("Wood");
  engine::SceneObject* root;
  engine::SceneObject* a;
  {
    engine::World::CreationBatch batch(world);
    root = &world.createObject("Scenery");
    a = &part(*root, "A", {1, 0, 0}, {wood});
    root->addComponent<trawler::CombineChildren>();
  }
  world.frame(kDt);
  std::vector<engine::SceneObject*> merged = combined(*root);
  ASSERT_EQ(merged.size(), 1u);
  auto* filter = merged[0]->getComponent<engine::MeshFilter>();
  EXPECT_TRUE(filter->meshPending());
  // Were the mesh built from the state after these two changes, it would be a box of side 9 at x =
  // 50 and start at 45.5. The bounds 0.5..1.5 below are those of the unit box at x = 1.
  a->transform().setLocalPosition({50, 0, 0});
  a->getComponent<engine::MeshFilter>()->setSharedMesh(engine::meshes::box(glm::vec3(9.0f)));
  const engine::Mesh& mesh = *filter->sharedMesh();
  EXPECT_FALSE(filter->meshPending());
  EXPECT_EQ(mesh.vertexCount(), box->vertexCount());
  EXPECT_NEAR(mesh.bounds().min.x, 0.5f, 1e-4f);
  EXPECT_NEAR(mesh.bounds().max.x, 1.5f, 1e-4f);
}

TEST_F(CombineTest, AMaterialWhosePartsWereAllSkippedGetsAnEmptyCombinedMesh) {
  auto wood = engine::Material::make("Wood");
  auto stone = engine::Material::make("Stone");
  engine::SceneObject* root;
  {
    engine::World::CreationBatch batch(world);
    root = &world.createObject("Scenery");
    // A part with several materials still registers their names, so a combined child is made for
    // both although its geometry is skipped. Code that reads a combined mesh has to cope with 0
    // vertices.
    part(*root, "Multi", {0, 0, 0}, {wood, stone});
    root->addComponent<trawler::CombineChildren>();
  }
  world.frame(kDt);
  std::vector<engine::SceneObject*> merged = combined(*root);
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(merged[0]->getComponent<engine::MeshFilter>()->sharedMesh()->vertexCount(), 0u);
}

TEST_F(CombineTest, AFilterWithoutARendererStopsThePassAndNothingIsLost) {
  auto wood = engine::Material::make("Wood");
  engine::SceneObject* root;
  engine::SceneObject* a;
  {
    engine::World::CreationBatch batch(world);
    root = &world.createObject("Scenery");
    a = &part(*root, "A", {0, 0, 0}, {wood});
    // One filter without a renderer ends the pass before anything is merged or removed, so A,
    // which could have been combined, keeps its renderer.
    world.createObject("Bare", root).addComponent<engine::MeshFilter>(box);
    root->addComponent<trawler::CombineChildren>();
  }
  world.frame(kDt);
  EXPECT_TRUE(combined(*root).empty());
  EXPECT_NE(a->getComponent<engine::MeshRenderer>(), nullptr);
  ASSERT_FALSE(logs.empty());
  EXPECT_NE(logs.back().find("\"Bare\" has no mesh renderer"), std::string::npos) << logs.back();
}

TEST_F(CombineTest, OnlyThePlaceholderMaterialsDisableARenderer) {
  engine::SceneObject& o = world.createObject("Part");
  auto& r = o.addComponent<engine::MeshRenderer>();
  auto& cc = world.createObject("Root").addComponent<trawler::CombineChildren>();
  // The match is on the whole name, case included: "Gray_mat" leaves the renderer on, "Gray_Mat"
  // switches it off.
  for (const char* other : {"lambert2", "", "Gray_mat"}) {
    cc.OnRequestToDisableMeshRenderer(other, &r);
    EXPECT_TRUE(r.enabled()) << other;
  }
  for (const char* name : {"lambert3", "lambert1", "Gray_Mat"}) {
    // The round before left the renderer off, so it is switched on again; otherwise a name that
    // did nothing would still pass.
    r.setEnabled(true);
    cc.OnRequestToDisableMeshRenderer(name, &r);
    EXPECT_FALSE(r.enabled()) << name;
  }
}
