/*
 * Checks the meshes made by the shape builders. A table lists the builders with what should hold
 * for each, and one parameterised test puts every row through the same checks of normals, winding,
 * closedness and bounds. The tests after it cover what is special to single shapes, and the last
 * one covers refused parameters. A new builder gets the common checks by adding a row to the
 * table.
 */
#include "engine/render/mesh_builders.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

#include "mesh_checks.h"

namespace meshes = engine::meshes;
using engine::Mesh;

namespace {

// A false flag or a missing size only skips that check; it does not demand the opposite.
struct BuilderCase {
  const char* name;
  // Kept as a function so that the mesh is built inside its test, where an exception counts as
  // that test's failure.
  std::function<std::shared_ptr<Mesh>()> build;
  bool closed;
  bool convex;                    // every normal points away from the bounds' centre
  std::optional<glm::vec3> size;  // expected size of the bounds
};

// Sizes follow from the parameters: the torus is 2 * (2 + 0.5) = 5 wide and 1 high, and a
// capsule's height includes its caps. The fat capsule has a height of exactly twice its radius, so
// its straight part has no length, which must not produce flat triangles. The torus is closed but
// not convex, as the normals around its hole point inward.
const BuilderCase kBuilders[] = {
    {"box",
     [] {
       return meshes::box({2, 3, 4});
     },
     true, true, glm::vec3(2, 3, 4)},
    {"plane",
     [] {
       return meshes::plane({8, 6}, {16, 12});
     },
     false, false, glm::vec3(8, 0, 6)},
    {"cylinder", [] { return meshes::cylinder(0.5f, 2.0f, 24); }, true, true, glm::vec3(1, 2, 1)},
    {"cone", [] { return meshes::cone(1.0f, 2.0f, 16); }, true, true, glm::vec3(2, 2, 2)},
    {"sphere", [] { return meshes::sphere(1.5f, 24, 16); }, true, true, glm::vec3(3)},
    {"capsule", [] { return meshes::capsule(0.5f, 3.0f, 24, 8); }, true, true, glm::vec3(1, 3, 1)},
    {"fat capsule", [] { return meshes::capsule(0.5f, 1.0f, 12, 4); }, true, true, glm::vec3(1)},
    {"torus", [] { return meshes::torus(2.0f, 0.5f, 32, 16); }, true, false, glm::vec3(5, 1, 5)},
    {"hull", [] { return meshes::hull({}); }, true, true, std::nullopt},
    {"barge hull",
     [] {
       return meshes::hull(
           {.length = 12, .beam = 5, .depth = 2, .bowSharpness = 0, .sheer = 0, .roundness = 0});
     },
     true, true, std::nullopt},
    {"rock", [] { return meshes::rock({}); }, true, false, std::nullopt},
    {"shark fin", [] { return meshes::sharkFin(); }, true, false, std::nullopt},
    {"shark body", [] { return meshes::sharkBody(); }, true, false, std::nullopt},
    {"buoy", [] { return meshes::buoy(); }, true, false, std::nullopt},
    {"pier", [] { return meshes::pier(); }, true, false, std::nullopt},
    {"net", [] { return meshes::net(); }, true, false, std::nullopt},
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const BuilderCase& c, std::ostream* os) {
  *os << c.name;
}

class Builders : public ::testing::TestWithParam<BuilderCase> {};

}  // namespace

TEST_P(Builders, GiveValidMeshesFacingOutWithTightBounds) {
  const BuilderCase& c = GetParam();
  const auto m = c.build();
  // The fatal checks come first: later ones dereference the mesh and expect a normal and a UV for
  // each vertex.
  ASSERT_NE(m, nullptr);
  EXPECT_NO_THROW(m->validate());
  ASSERT_GT(m->triangleCount(), 0u);
  ASSERT_EQ(m->normals().size(), m->vertexCount());
  ASSERT_EQ(m->uvs().size(), m->vertexCount());
  for (const glm::vec3& n : m->normals()) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
  for (const glm::vec2& uv : m->uvs()) EXPECT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y));

  // Winding agrees with the normals on every triangle, and no triangle is degenerate.
  EXPECT_EQ(render_checks::badTriangles(*m), 0);
  if (c.closed) {
    EXPECT_EQ(render_checks::openEdge(*m), "");
  }
  if (c.convex) {
    EXPECT_EQ(render_checks::inwardNormals(*m, m->bounds().center()), 0);
  }

  // The stored bounds are exactly the box around the vertices.
  Mesh copy(*m);
  // Done on a copy, so the bounds the builder stored stay as they are for the comparison. It is
  // exact because both should come from the same vertices.
  copy.recalculateBounds();
  EXPECT_EQ(copy.bounds().min, m->bounds().min);
  EXPECT_EQ(copy.bounds().max, m->bounds().max);
  if (c.size) {
    const glm::vec3 size = m->bounds().size();
    EXPECT_NEAR(size.x, c.size->x, 1e-4f);
    EXPECT_NEAR(size.y, c.size->y, 1e-4f);
    EXPECT_NEAR(size.z, c.size->z, 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(Render, Builders, ::testing::ValuesIn(kBuilders),
                         [](const ::testing::TestParamInfo<BuilderCase>& param) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "fat capsule" becomes "fat_capsule". The names must also
                           // differ from each other.
                           std::string n = param.param.name;
                           for (char& ch : n)
                             if (ch == ' ') ch = '_';
                           return n;
                         });

TEST(MeshBuilders, PlaneHasAVertexAtEveryGridCorner) {
  const auto water = meshes::plane({100, 50}, {64, 32});
  // A grid of 64 by 32 cells has one more line of vertices than cells in each direction, 2145
  // vertices in all, and two triangles per cell.
  EXPECT_EQ(water->vertexCount(), 65u * 33u);
  EXPECT_EQ(water->triangleCount(), 2u * 64u * 32u);
  for (const glm::vec3& n : water->normals()) EXPECT_EQ(n, glm::vec3(0, 1, 0));
  // The vertices run from one corner of the plane to the opposite one, so the first and last hold
  // the two ends of the UV range.
  EXPECT_EQ(water->uvs().front(), glm::vec2(0, 0));
  EXPECT_EQ(water->uvs().back(), glm::vec2(1, 1));
}

TEST(MeshBuilders, TorusNormalsPointAwayFromTheTubeCentre) {
  const float major = 2.0f;
  const auto t = meshes::torus(major, 0.5f, 24, 12);
  for (std::size_t i = 0; i < t->vertexCount(); ++i) {
    const glm::vec3 p = t->positions()[i];
    // The nearest point on the circle in the middle of the tube: drop the height and scale to the
    // major radius. For (2.5, 0, 0) this is (2, 0, 0), and the normal must point along (0.5, 0,
    // 0). The length is never zero, as the tube stays at least 1.5 from the axis.
    const glm::vec3 ring = glm::normalize(glm::vec3(p.x, 0, p.z)) * major;
    EXPECT_GT(glm::dot(t->normals()[i], p - ring), 0.0f) << "vertex " << i;
  }
}

TEST(MeshBuilders, HullFollowsItsShape) {
  const engine::meshes::HullShape shape{
      .length = 10, .beam = 3, .depth = 1.6f, .bowSharpness = 0.8f, .sheer = 0.25f};
  const auto h = meshes::hull(shape);
  const engine::Bounds b = h->bounds();
  EXPECT_NEAR(b.size().x, 3.0f, 1e-3f);
  EXPECT_NEAR(b.size().z, 10.0f, 1e-4f);
  EXPECT_NEAR(b.min.y, -0.8f, 1e-3f);
  // The hull reaches half its depth, 0.8, above and below zero, and the sheer lifts the highest
  // point by 0.25 * 1.6 = 0.4 to 1.2.
  EXPECT_NEAR(b.max.y, 0.8f + 0.25f * 1.6f, 1e-4f);
  EXPECT_NEAR(b.center().x, 0.0f, 1e-5f);
}

TEST(MeshBuilders, DifferentHullsLookDifferent) {
  // The beam at the bow and the bow's rise tell a fine bow from a blunt one, beyond the overall size.
  auto bowWidth = [](const Mesh& m) {
    // Looks only at vertices within 0.0001 of the foremost z and returns the largest distance from
    // the centre line, which is half the width there.
    float widest = 0.0f;
    for (const glm::vec3& p : m.positions())
      if (p.z > m.bounds().max.z - 1e-4f) widest = std::max(widest, std::abs(p.x));
    return widest;
  };
  const auto fine = meshes::hull({.bowSharpness = 1.0f});
  const auto blunt = meshes::hull({.bowSharpness = 0.0f});
  const auto longer = meshes::hull({.length = 12.0f});
  EXPECT_LT(bowWidth(*fine), 0.25f * bowWidth(*blunt));
  // This margin also depends on the default length, which has to stay below 9 for a hull of length
  // 12 to pass.
  EXPECT_GT(longer->bounds().size().z, fine->bounds().size().z + 3.0f);
  EXPECT_NE(fine->positions(), blunt->positions());
}

TEST(MeshBuilders, RockIsDeterministicPerSeedAndFacesOutFromItsCentre) {
  const auto a = meshes::rock({.seed = 7});
  const auto again = meshes::rock({.seed = 7});
  const auto other = meshes::rock({.seed = 8});
  EXPECT_EQ(a->positions(), again->positions());
  EXPECT_NE(a->positions(), other->positions());
  for (float roughness : {0.0f, 0.3f, 0.6f}) {
    const auto r = meshes::rock({.seed = 3, .roughness = roughness, .flatten = 0.5f, .detail = 3});
    // Measured from the origin, around which the rock is shaped, and not from the centre of its
    // bounds, which can shift with the bumps. Even the strongest roughness tried here must not
    // turn a normal inward.
    EXPECT_EQ(render_checks::inwardNormals(*r, glm::vec3(0.0f)), 0) << "roughness " << roughness;
  }
  // Flattened: lower than wide.
  EXPECT_LT(a->bounds().size().y, a->bounds().size().x);
}

TEST(MeshBuilders, SharkFinRisesFromTheWaterLine) {
  const auto fin = meshes::sharkFin(0.6f, 0.5f, 0.06f);
  // The base sits at y = 0, so placing the fin at water height leaves all of it showing.
  EXPECT_NEAR(fin->bounds().min.y, 0.0f, 1e-6f);
  EXPECT_NEAR(fin->bounds().max.y, 0.6f, 1e-5f);
  EXPECT_LE(fin->bounds().size().x, 0.06f + 1e-6f);
}

TEST(MeshBuilders, PierStandsOnPostsInTheWater) {
  const engine::meshes::PierShape shape{.length = 9.0f, .deckHeight = 1.2f, .postDepth = 1.5f};
  const auto p = meshes::pier(shape);
  // Heights are measured from y = 0: the deck's top is 1.2 above it and the posts reach 1.5 below.
  // In z the pier starts at 0 instead of being centred, so it is placed by its near end.
  EXPECT_NEAR(p->bounds().max.y, 1.2f, 1e-5f);
  EXPECT_NEAR(p->bounds().min.y, -1.5f, 1e-5f);
  EXPECT_NEAR(p->bounds().min.z, 0.0f, 1e-5f);
  EXPECT_NEAR(p->bounds().max.z, 9.0f, 1e-5f);
}

TEST(MeshBuilders, RefuseBadParametersWithAClearError) {
  // The values sit on or past a limit: two sides enclose no cylinder, a capsule of height 1 cannot
  // hold two caps of radius 1, and a torus whose tube is as thick as its ring has no hole.
  const std::function<void()> bad[] = {
      [] {
        meshes::box({1, 0, 1});
      },
      [] {
        meshes::plane({10, 10}, {0, 4});
      },
      [] { meshes::cylinder(0.5f, 1.0f, 2); },
      [] { meshes::sphere(-1.0f); },
      [] { meshes::capsule(1.0f, 1.0f); },
      [] { meshes::torus(0.5f, 0.5f); },
      [] { meshes::hull({.bowSharpness = 1.5f}); },
      [] { meshes::rock({.roughness = 0.9f}); },
      [] { meshes::sharkFin(0.5f, 0.5f, 0.6f); },
      [] { meshes::pier({.plankGap = 0.5f}); },
      [] { meshes::net({.strand = 1.0f}); },
  };
  for (std::size_t i = 0; i < std::size(bad); ++i)
    EXPECT_THROW(bad[i](), std::invalid_argument) << "case " << i;
  // Checks the wording only; case 4 of the loop above already demands the throw. The comparison is
  // exact, so a changed message needs a change here.
  try {
    meshes::capsule(1.0f, 1.0f);
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "capsule: height must be at least twice the radius");
  }
}
