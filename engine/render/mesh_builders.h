#pragma once
// Procedural meshes, so that no scene needs a model file. Every builder returns a new mesh with outward
// normals, UVs and bounds; closed shapes are watertight. Sizes are in world units, y is up and z forward.
// Bad parameters (non-positive sizes, too few segments) throw std::invalid_argument naming the parameter.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

#include "engine/render/mesh.h"

namespace engine::meshes {

// Centred on the origin. Each face has its own vertices (hard edges) and the whole 0..1 UV square.
std::shared_ptr<Mesh> box(const glm::vec3& size = glm::vec3(1.0f));

// A flat grid in the xz plane facing +y, centred on the origin, with (cells.x + 1) × (cells.y + 1) vertices
// so a water surface can ripple it. UVs span 0..1 over the whole grid.
std::shared_ptr<Mesh> plane(const glm::vec2& size = glm::vec2(10.0f),
                            const glm::ivec2& cells = glm::ivec2(10));

// Upright along y and centred on the origin (height is the full height).
std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
// Base at y = −height/2, apex at +height/2.
std::shared_ptr<Mesh> cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// Along y; height is the full height, caps included, and must be at least 2 × radius.
std::shared_ptr<Mesh> capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);
// In the xz plane around the y axis.
std::shared_ptr<Mesh> torus(float majorRadius = 1.0f, float minorRadius = 0.25f, int majorSegments = 32,
                            int minorSegments = 16);

// A decked hull, bow toward +z, centred on the origin in x and z; the keel at midship is at y = −depth/2 and
// the deck at +depth/2, rising toward the bow by `sheer` × depth.
struct HullShape {
  float length = 8.0f;
  float beam = 2.8f;          // full width at the widest point
  float depth = 1.4f;         // keel to deck at midship
  float bowSharpness = 0.6f;  // 0: a blunt, wide bow (barge); 1: a fine, pointed bow with a V below
  float sheer = 0.25f;        // rise of the deck toward the bow, as a fraction of the depth
  float roundness = 0.5f;     // 0: a hard-chined, boxy section; 1: a round bilge
  int stations = 24;          // sections along the length
  int sectionPoints =
      17;  // points across each section, port deck edge to starboard deck edge (odd: a keel line)
};
// Named kHullMeshName: the renderer gives every hull on the water a soft shadow and, under way, a wake.
inline constexpr const char* kHullMeshName = "Hull";
std::shared_ptr<Mesh> hull(const HullShape& shape = {});

// A boulder: a sphere displaced by seeded noise and flattened, faceted (each face its own normal). The same
// seed always gives the same rock. Centred on the origin.
struct RockShape {
  std::uint32_t seed = 1;
  float radius = 1.0f;
  float roughness = 0.3f;  // 0..0.6: how far the noise pushes the surface in or out, relative to the radius
  float flatten = 0.7f;    // height over width
  int detail = 2;          // subdivisions of the icosahedron, 0..5
};
std::shared_ptr<Mesh> rock(const RockShape& shape = {});

// A swept fin rising from y = 0 (the water line) to `height`, chord along z (leading edge toward +z),
// thickness along x. Closed at the base.
std::shared_ptr<Mesh> sharkFin(float height = 0.6f, float length = 0.6f, float thickness = 0.08f);

// A shark, nose toward +z, centred on the origin: the body with dorsal, pectoral and tail fins.
struct SharkShape {
  float length = 3.0f;
  float girth = 0.6f;  // greatest body height
  float width = 0.8f;  // body width over its height
  int segments = 16;
  int rings = 20;
};
std::shared_ptr<Mesh> sharkBody(const SharkShape& shape = {});

// A channel-marker buoy standing on y = 0: a flared float, a mast and a top mark.
std::shared_ptr<Mesh> buoy(float radius = 0.5f, float height = 2.0f, int segments = 20);

// A pier from z = 0 to z = length, centred on x: planks across, two stringers under them, and posts in pairs
// from the deck down to −postDepth (y = 0 is the water line).
struct PierShape {
  float length = 12.0f;
  float width = 2.5f;
  float deckHeight = 1.0f;   // top of the planks above the water
  float plankWidth = 0.25f;  // along z
  float plankGap = 0.03f;
  float plankThickness = 0.06f;
  float postRadius = 0.12f;
  float postSpacing = 3.0f;
  float postDepth = 2.0f;
};
std::shared_ptr<Mesh> pier(const PierShape& shape = {});

// A fishing net hanging from a head rope along x at y = 0 down to y = −height, its belly bulging toward +z by
// `belly`: square-section strands between the knots of a cellsX × cellsY mesh.
struct NetShape {
  float width = 3.0f;
  float height = 2.0f;
  int cellsX = 12;
  int cellsY = 8;
  float strand = 0.02f;  // strand thickness
  float belly = 0.4f;
};
std::shared_ptr<Mesh> net(const NetShape& shape = {});

}  // namespace engine::meshes
