/*
 * Checks editing a mesh, merging several meshes into one, and the filter component that gives an
 * object its mesh. The mesh and merge tests use small shapes whose indices, normals and bounds can
 * be worked out by hand; merges take an array of entries, each naming a mesh, a sub-mesh, a matrix
 * and a target, and return a new mesh. The filter tests compare mesh pointers to see who shares
 * what. They also count the runs of a recipe lambda to see when a mesh is made.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

#include "engine/core/world.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_filter.h"
#include "mesh_checks.h"

using engine::CombineEntry;
using engine::CombineMode;
using engine::Mesh;

namespace {

// One upward-facing triangle in the xz plane, the face toward +y.
std::shared_ptr<Mesh> triangle() {
  auto m = std::make_shared<Mesh>("Tri");
  // The winding gives cross((0,0,1), (1,0,0)) = (0,1,0), so the computed normals point to +y.
  // Positions have to come first, because setIndices() rejects indices beyond the vertices
  // present, and the normals in turn need the indices.
  m->editPositions() = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  m->setIndices(0, {0, 1, 2});
  m->recalculateNormals();
  m->recalculateBounds();
  return m;
}

// The tolerance is absolute and applies to each component, because normalising and matrix products
// round. A failure is reported at the component and the test goes on.
void expectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST(Mesh, RejectsIndicesThatAreNotTrianglesOfItsVertices) {
  Mesh m;
  m.editPositions() = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // Two indices make no whole triangle, and in the next call index 3 is one past the last of three
  // vertices. Sub-mesh 1 does not exist until setSubMeshCount() makes room for it, which counts as
  // a range error even though the indices themselves are good.
  EXPECT_THROW(m.setIndices(0, {0, 1}), std::invalid_argument);
  EXPECT_THROW(m.setIndices(0, {0, 1, 3}), std::invalid_argument);
  EXPECT_THROW(m.setIndices(1, {0, 1, 2}), std::out_of_range);
  EXPECT_THROW((void)m.indices(2), std::out_of_range);
  m.setIndices(0, {0, 1, 2});
  // Shrinking the vertices afterwards leaves indices that validate() catches before anything uses them.
  m.editPositions().pop_back();
  // Two vertices are left, so index 2 of the stored triangle now lies past the end.
  EXPECT_THROW(m.validate(), std::invalid_argument);
  EXPECT_THROW(m.recalculateNormals(), std::invalid_argument);
}

TEST(Mesh, NormalsFollowTheWindingAndBoundsHoldEveryVertex) {
  auto m = triangle();
  for (const glm::vec3& n : m->normals()) expectNear(n, {0, 1, 0});
  expectNear(m->bounds().min, {0, 0, 0});
  expectNear(m->bounds().max, {1, 0, 1});
  // The revision has to rise with an edit, so that whoever remembers an earlier number can tell
  // that the mesh has changed since.
  const auto before = m->revision();
  m->editPositions()[2] = {5, 0, 0};
  EXPECT_GT(m->revision(), before);
  // Bounds are worked out again on request. Vertex 2 moved from x = 1 to x = 5, and vertex 1 still
  // holds the upper z at 1.
  m->recalculateBounds();
  expectNear(m->bounds().max, {5, 0, 1});
}

TEST(Mesh, CopyIsANewMeshWithTheSameData) {
  auto m = triangle();
  Mesh copy(*m);
  // Equal data does not make equal ids: anything that tells meshes apart by id sees the copy as
  // another mesh.
  EXPECT_NE(copy.id(), m->id());
  EXPECT_EQ(copy.positions(), m->positions());
  EXPECT_EQ(copy.indices(0), m->indices(0));
}

TEST(MeshCombine, KeepsEveryVertexAndPlacesEachPartByItsMatrix) {
  const auto box = engine::meshes::box();
  const glm::mat4 left = glm::translate(glm::mat4(1.0f), {-3, 0, 0});
  // The scale acts first and the move second, so a corner at y = 0.5 goes to 1 and then to 6. In
  // the other order the move would be doubled too.
  const glm::mat4 up =
      glm::translate(glm::mat4(1.0f), {0, 5, 0}) * glm::scale(glm::mat4(1.0f), glm::vec3(2.0f));
  const CombineEntry parts[] = {{box.get(), 0, left, 0}, {box.get(), 0, up, 0}};
  auto out = Mesh::combine(parts);

  ASSERT_EQ(out->subMeshCount(), 1);
  EXPECT_EQ(out->vertexCount(), 2 * box->vertexCount());
  EXPECT_EQ(out->indexCount(), 2 * box->indexCount());
  // Vertices come out part after part, so vertex i of the second box is found at n + i.
  const std::size_t n = box->vertexCount();
  for (std::size_t i = 0; i < n; ++i) {
    expectNear(out->positions()[i], box->positions()[i] + glm::vec3(-3, 0, 0));
    expectNear(out->positions()[n + i], box->positions()[i] * 2.0f + glm::vec3(0, 5, 0));
  }
  // The left box spans x from -3.5 to -2.5 and y from -0.5 to 0.5; the doubled one spans x and z
  // from -1 to 1 and y from 4 to 6. The merged bounds must hold both.
  expectNear(out->bounds().min, {-3.5f, -0.5f, -1.0f});
  expectNear(out->bounds().max, {1.0f, 6.0f, 1.0f});
  EXPECT_EQ(render_checks::openEdge(*out), "");
  EXPECT_EQ(render_checks::badTriangles(*out), 0);
}

TEST(MeshCombine, NormalsFollowRotationAndNonUniformScale) {
  // A 45-degree slope; squashing it in y must tilt its normal toward y (inverse transpose), not away.
  auto slope = std::make_shared<Mesh>();
  // The cross product of the two sides from the first corner, (0,0,1) and (1,1,0), is (-1,1,0),
  // which is the slope's normal before normalising.
  slope->editPositions() = {{0, 0, 0}, {0, 0, 1}, {1, 1, 0}};
  slope->setIndices(0, {0, 1, 2});
  slope->recalculateNormals();
  const glm::vec3 n0 = slope->normals()[0];
  expectNear(n0, glm::normalize(glm::vec3(-1, 1, 0)));

  // The inverse transpose of this scale is (1, 2, 1). It takes (-1, 1, 0) to (-1, 2, 0), the same
  // direction as the expected (-0.5, 1, 0). Using the matrix itself would give (-1, 0.5, 0),
  // tilted the wrong way.
  const glm::mat4 squash = glm::scale(glm::mat4(1.0f), {1.0f, 0.5f, 1.0f});
  const CombineEntry squashed[] = {{slope.get(), 0, squash, 0}};
  expectNear(Mesh::combine(squashed)->normals()[0], glm::normalize(glm::vec3(-0.5f, 1.0f, 0.0f)));

  // A rotation equals its own inverse transpose, so the plain 3x3 part is enough for the expected
  // value: (-1, 1, 0) turns to (-1, -1, 0) before normalising.
  const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0, 0, 1});
  const CombineEntry turned[] = {{slope.get(), 0, turn, 0}};
  expectNear(Mesh::combine(turned)->normals()[0], glm::vec3(glm::mat3(turn) * n0));
}

TEST(MeshCombine, MirroredPartsStillFaceOut) {
  const auto box = engine::meshes::box();
  // Negating x gives a determinant of -1, which reverses the winding of every placed triangle.
  // Unless the merge turns the winding back, the faces disagree with their normals and
  // badTriangles() counts them.
  const CombineEntry parts[] = {{box.get(), 0, glm::scale(glm::mat4(1.0f), {-1.0f, 1.0f, 1.0f}), 0}};
  auto out = Mesh::combine(parts);
  EXPECT_EQ(render_checks::badTriangles(*out), 0);
  // The box is centred on the origin, so an outward normal has a positive dot product with its own
  // vertex position.
  EXPECT_EQ(render_checks::inwardNormals(*out, glm::vec3(0.0f)), 0);
}

TEST(MeshCombine, GroupsPartsByTargetSubMeshWhenAsked) {
  const auto tri = triangle();
  // The targets are 0, 2 and 0. Vertices stay in the order of the parts, 0 to 2, 3 to 5 and 6 to
  // 8, so sub-mesh 0 gathers the first and third part. No part names target 1, yet it stays as an
  // empty sub-mesh, which keeps target 2 at index 2.
  const CombineEntry parts[] = {{tri.get(), 0, glm::mat4(1.0f), 0},
                                {tri.get(), 0, glm::translate(glm::mat4(1.0f), {0, 1, 0}), 2},
                                {tri.get(), 0, glm::translate(glm::mat4(1.0f), {0, 2, 0}), 0}};
  auto grouped = Mesh::combine(parts, CombineMode::SubMeshPerTarget);
  ASSERT_EQ(grouped->subMeshCount(), 3);
  EXPECT_EQ(grouped->indices(0), (std::vector<std::uint32_t>{0, 1, 2, 6, 7, 8}));
  EXPECT_TRUE(grouped->indices(1).empty());
  EXPECT_EQ(grouped->indices(2), (std::vector<std::uint32_t>{3, 4, 5}));
  // Without the mode the targets are ignored, and even target 2 lands in the single sub-mesh.
  EXPECT_EQ(Mesh::combine(parts)->subMeshCount(), 1);
}

TEST(MeshCombine, CopiesOnlyTheVerticesOfTheChosenSubMesh) {
  Mesh two("Two");
  two.editPositions() = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {5, 0, 5}, {6, 0, 5}, {5, 0, 6}};
  two.setSubMeshCount(2);
  two.setIndices(0, {0, 2, 1});
  // Sub-mesh 1 uses vertices 3 to 5, so 3, 5, 4 becomes 0, 2, 1 in the result. Vertices keep their
  // source order; numbering them by first use would give 0, 1, 2. Copying all of them would leave
  // 9 vertices instead of 6.
  two.setIndices(1, {3, 5, 4});
  two.editColors() = std::vector<glm::vec4>(6, glm::vec4(1, 0, 0, 1));
  const auto plain = triangle();
  const CombineEntry parts[] = {{&two, 1, glm::mat4(1.0f), 0}, {plain.get(), 0, glm::mat4(1.0f), 0}};
  auto out = Mesh::combine(parts);
  ASSERT_EQ(out->vertexCount(), 6u);
  expectNear(out->positions()[0], {5, 0, 5});
  EXPECT_EQ(out->indices(0), (std::vector<std::uint32_t>{0, 2, 1, 3, 4, 5}));
  // Colours survive where a part has them; parts without get white.
  ASSERT_TRUE(out->hasColors());
  EXPECT_EQ(out->colors()[0], glm::vec4(1, 0, 0, 1));
  // Vertex 5 is the last one of the plain triangle, which brought no colours.
  EXPECT_EQ(out->colors()[5], glm::vec4(1.0f));
}

TEST(MeshCombine, ReportsBadPartsAndCombinesNothingIntoAnEmptyMesh) {
  const auto tri = triangle();
  const CombineEntry noMesh[] = {{nullptr, 0, glm::mat4(1.0f), 0}};
  const CombineEntry noSubMesh[] = {{tri.get(), 1, glm::mat4(1.0f), 0}};
  // A negative target matters where targets choose the sub-mesh, so both calls that use this entry
  // pass SubMeshPerTarget.
  const CombineEntry negativeTarget[] = {{tri.get(), 0, glm::mat4(1.0f), -1}};
  EXPECT_THROW(Mesh::combine(noMesh), std::invalid_argument);
  EXPECT_THROW(Mesh::combine(noSubMesh), std::invalid_argument);
  EXPECT_THROW(Mesh::combine(negativeTarget, CombineMode::SubMeshPerTarget), std::invalid_argument);
  // The checks alone say the same, so a combine can be checked now and made later.
  EXPECT_THROW(Mesh::checkCombine(noMesh), std::invalid_argument);
  EXPECT_THROW(Mesh::checkCombine(noSubMesh), std::invalid_argument);
  EXPECT_THROW(Mesh::checkCombine(negativeTarget, CombineMode::SubMeshPerTarget), std::invalid_argument);
  const CombineEntry good[] = {{tri.get(), 0, glm::mat4(1.0f), 0}};
  EXPECT_NO_THROW(Mesh::checkCombine(good));

  // Having no parts is no error: the result still has one sub-mesh, so indices(0) remains a valid
  // question.
  auto empty = Mesh::combine({});
  EXPECT_EQ(empty->vertexCount(), 0u);
  EXPECT_EQ(empty->subMeshCount(), 1);
  EXPECT_EQ(empty->name(), "Combined mesh");
}

TEST(MeshFilter, EditsItsOwnCopyAndLeavesTheSharedMeshAlone) {
  engine::World world;
  auto shared = engine::meshes::plane();
  auto& a = world.createObject("a").addComponent<engine::MeshFilter>(shared);
  auto& b = world.instantiate(a);
  EXPECT_EQ(b.sharedMesh(), shared);

  // The first call gives b a mesh of its own, so raising a vertex to 3 leaves the plane at 0 and a
  // still on the shared mesh.
  engine::Mesh* own = b.editableMesh();
  ASSERT_NE(own, nullptr);
  own->editPositions()[0].y = 3.0f;
  EXPECT_EQ(b.editableMesh(), own);  // one copy, reused
  EXPECT_EQ(shared->positions()[0].y, 0.0f);
  EXPECT_EQ(a.sharedMesh(), shared);
}

TEST(MeshFilter, MakesARecipesMeshOnceOnTheFirstReadAndCopiesShareIt) {
  engine::World world;
  int made = 0;
  // The counter is captured by reference, so however often the recipe is copied, each run adds to
  // the same number.
  auto recipe = [&made] {
    ++made;
    return triangle();
  };
  auto& a = world.createObject("a").addComponent<engine::MeshFilter>(engine::MeshRecipe(recipe));
  EXPECT_TRUE(a.meshPending());
  EXPECT_EQ(made, 0);  // nothing read it yet

  // Copies share the unread recipe: the first of them read (here a copy's copy) makes one mesh for all.
  auto& b = world.instantiate(a);
  auto& bb = world.instantiate(b);
  EXPECT_EQ(made, 0);
  EXPECT_TRUE(a.meshPending());
  EXPECT_TRUE(b.meshPending());
  ASSERT_NE(bb.sharedMesh(), nullptr);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(b.sharedMesh(), bb.sharedMesh());
  EXPECT_EQ(a.sharedMesh(), bb.sharedMesh());
  EXPECT_EQ(a.sharedMesh()->vertexCount(), 3u);
  EXPECT_EQ(made, 1);
  auto& late = world.instantiate(a);  // a copy of a read filter takes its mesh
  EXPECT_FALSE(late.meshPending());
  EXPECT_EQ(late.sharedMesh(), a.sharedMesh());
  EXPECT_EQ(made, 1);

  // Editing starts from the recipe's mesh; a mesh set before the first read replaces the recipe unmade.
  auto& c = world.createObject("c").addComponent<engine::MeshFilter>(engine::MeshRecipe(recipe));
  // Wrapping the lambda in a new MeshRecipe starts afresh: c is no copy of a, so it makes a second
  // mesh. The next line reads again without a third.
  ASSERT_NE(c.editableMesh(), nullptr);
  EXPECT_EQ(c.editableMesh()->vertexCount(), 3u);
  EXPECT_EQ(made, 2);
  auto& d = world.createObject("d").addComponent<engine::MeshFilter>(engine::MeshRecipe(recipe));
  auto plane = engine::meshes::plane();
  d.setSharedMesh(plane);
  EXPECT_EQ(d.sharedMesh(), plane);
  EXPECT_EQ(made, 2);

  // An empty recipe is no recipe: nothing is pending, and a read finds no mesh.
  auto& e = world.createObject("e").addComponent<engine::MeshFilter>(engine::MeshRecipe());
  EXPECT_FALSE(e.meshPending());
  EXPECT_EQ(e.sharedMesh(), nullptr);
  EXPECT_EQ(e.editableMesh(), nullptr);
}

TEST(MeshFilter, FiltersGivenOneMadeOnceRecipeShareOneMesh) {
  engine::World world;
  int made = 0;
  // The two filters are built separately, not instantiated from one another, so the sharing has to
  // come from the recipe itself.
  engine::MeshRecipe once = engine::madeOnce([&made] {
    ++made;
    return triangle();
  });
  auto& a = world.createObject("a").addComponent<engine::MeshFilter>(once);
  auto& b = world.createObject("b").addComponent<engine::MeshFilter>(once);
  EXPECT_EQ(made, 0);
  // Either side may be read first; the first read makes the mesh and the other gets the same
  // pointer.
  EXPECT_EQ(b.sharedMesh(), a.sharedMesh());
  EXPECT_EQ(made, 1);
}
