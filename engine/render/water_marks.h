#pragma once
// What boats leave on the water, worked out from the render list alone: a soft shadow under every hull
// (a mesh built by meshes::hull) that floats on a water surface, and a wake that trails from its stern along
// where it has been, widening and fading with age and as strong as the boat is fast. No scene needs to ask
// for them; a hull off every water has neither.
//
// The result is one triangle list in world space, for the backend to lay onto the water's waves.
#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

namespace engine {

class RenderList;
class Mesh;
struct RenderItem;

// The spacing of a water grid in world units, from its bounds and vertex count (a plane of n × n cells has
// (n + 1)² vertices): the waves drawn on it keep to what that grid can show.
float waterGridCell(const Mesh& mesh, const glm::mat4& toWorld);

struct WaterMarkVertex {
  glm::vec3 position;  // world; y is the still water's level, the backend adds the waves
  glm::vec2 mark;  // shadow: the ellipse's own coordinates (length 1 at its rim); wake: across (-1 … 1), age
                   // (0 … 1)
  float kind;      // 0 shadow, 1 wake
  float strength;  // the shadow's darkness or the wake's foam, 0 … 1
};

class WaterMarks {
 public:
  static constexpr float kTrailSeconds = 2.5f;   // how long a wake lasts
  static constexpr float kSampleSeconds = 0.1f;  // spacing of the wake's points in game time
  static constexpr float kFullWakeSpeed = 6.0f;  // metres a second at which the wake is at its strongest

  // Samples every hull's stern at the frame's game time and rebuilds the triangles. Game time that stands
  // still (a pause) leaves the wakes as they are.
  void update(const RenderList& list, float time);
  const std::vector<WaterMarkVertex>& vertices() const { return vertices_; }
  // The spacing of the water grid the marks lie on (for the backend's waves), of the last water found.
  float waterCell() const { return waterCell_; }
  std::size_t trails() const { return trails_.size(); }

 private:
  struct Sample {
    glm::vec2 stern;
    float time;
  };
  struct Trail {
    std::vector<Sample> samples;  // oldest first
    std::uint64_t seenFrame = 0;
  };
  struct WakePoint {
    glm::vec2 p;
    float age;  // 0 … 1
    float travelled;
  };
  void addShadow(const glm::mat4& toWorld, glm::vec3 localMin, glm::vec3 localMax, float level);
  void addWake(const Trail& t, glm::vec2 stern, glm::vec2 forward, float beam, float level, float time);

  std::unordered_map<std::uint64_t, Trail> trails_;  // by the hull's scene object
  std::vector<WaterMarkVertex> vertices_;
  // Kept from frame to frame, so a steady scene allocates nothing here.
  std::vector<const RenderItem*> waters_;
  std::vector<WakePoint> points_;
  std::vector<WaterMarkVertex> rowA_, rowB_;
  std::uint64_t frame_ = 0;
  float waterCell_ = 1.0f;
};

}  // namespace engine
