#pragma once
// What one frame draws, gathered in a single walk over the world: the live cameras in drawing order, the live
// mesh renderers that have a mesh (with world matrices, world bounds and resolved materials), the live lights
// and the scene's render settings. Every backend and the tests read the same list.
//
// The pointers in it are only good for the drawing stage of the frame it was built in. The vectors keep their
// capacity from frame to frame, so building the list for a steady scene allocates nothing.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "engine/physics/bounds.h"
#include "engine/render/camera.h"
#include "engine/render/frustum.h"
#include "engine/render/render_settings.h"

namespace engine {

class World;
class SceneObject;
class Mesh;
class MeshRenderer;
class MeshFilter;
class Light;
struct Material;
class MaterialLibrary;

struct RenderCamera {
  const Camera* camera = nullptr;
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::mat4 worldToClip{1.0f};
  Frustum frustum;
  PixelRect pixelRect;
};

struct RenderItem {
  const MeshRenderer* renderer = nullptr;
  const Mesh* mesh = nullptr;
  glm::mat4 localToWorld{1.0f};
  Bounds worldBounds;
  int layer = 0;
  // Materials of sub-meshes 0, 1, …: a range of RenderList::materials; an entry is null when its name is not
  // in the library (the backend draws that sub-mesh with its error material).
  std::uint32_t firstMaterial = 0;
  std::uint32_t materialCount = 0;
};

struct RenderLight {
  const Light* light = nullptr;
  glm::vec3 position{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // the object's forward
};

class RenderList {
 public:
  // Where an object is drawn this frame. Without one, its transform; the engine's owner plugs in the physics
  // world's interpolated poses here (bodies drawn between their last two steps), so rendering needs no
  // physics.
  using DrawMatrixSource = std::function<glm::mat4(const SceneObject&)>;

  // Cameras sort by depth, equal depths in creation order; renderers and lights stay in creation order.
  void build(const World& world, const MaterialLibrary* library = nullptr,
             const DrawMatrixSource* source = nullptr);

  const std::vector<RenderCamera>& cameras() const { return cameras_; }
  const std::vector<RenderItem>& items() const { return items_; }
  const std::vector<RenderLight>& lights() const { return lights_; }
  const RenderSettings& settings() const { return settings_; }
  std::span<const Material* const> materialsOf(const RenderItem& item) const;

  // The camera draws the item: its culling mask takes the item's layer and the item's bounds touch its view.
  static bool visible(const RenderCamera& camera, const RenderItem& item);
  // Items drawn by at least one camera.
  std::size_t visibleItemCount() const;

 private:
  std::vector<RenderCamera> cameras_;
  std::vector<RenderItem> items_;
  std::vector<RenderLight> lights_;
  std::vector<const Material*> materials_;
  RenderSettings settings_;
  // For each of the world's mesh renderers (World::componentsOf), the first mesh filter on its object, kept
  // until a component comes or goes: looking it up is most of a renderer's cost in a big scene.
  std::vector<const MeshFilter*> filters_;
  const World* filtersWorld_ = nullptr;
  std::uint64_t filtersVersion_ = 0;
};

}  // namespace engine
