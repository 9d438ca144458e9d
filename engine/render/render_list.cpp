#include "engine/render/render_list.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace engine {
namespace {

bool live(const Component& c) {
  return c.isActiveAndEnabled() && !c.destroyQueued();
}

// World to camera space from a drawing matrix: its rotation and position only, as Camera::viewMatrix.
glm::mat4 viewFrom(const glm::mat4& m) {
  glm::mat3 r(glm::normalize(glm::vec3(m[0])), glm::normalize(glm::vec3(m[1])),
              glm::normalize(glm::vec3(m[2])));
  r = glm::transpose(r);
  glm::mat4 v(r);
  v[3] = glm::vec4(-(r * glm::vec3(m[3])), 1.0f);
  return v;
}

// World matrices along the chain of ancestors met last, root first: the items come in creation order, so
// a parent's matrix is mostly worked out just before its children's and is reused for them. Each matrix is
// the product Transform::localToWorld() forms, in the same order, so the result is the same to the bit.
class ChainMatrices {
 public:
  glm::mat4 of(const Transform& t) {
    const Transform* chain[kDepth];
    int n = 0;
    for (const Transform* p = &t; p; p = p->parent()) {
      if (n == kDepth) return t.localToWorld();  // deeper than kept: the plain way
      chain[n++] = p;
    }
    int kept = 0;  // leading entries (from the root) still right
    while (kept < n && kept < depth_ && transforms_[kept] == chain[n - 1 - kept]) ++kept;
    for (int i = kept; i < n; ++i) {
      const Transform* x = chain[n - 1 - i];
      transforms_[i] = x;
      matrices_[i] = i == 0 ? x->localMatrix() : matrices_[i - 1] * x->localMatrix();
    }
    depth_ = n;
    return matrices_[n - 1];
  }

 private:
  static constexpr int kDepth = 16;
  const Transform* transforms_[kDepth] = {};
  glm::mat4 matrices_[kDepth];
  int depth_ = 0;
};

}  // namespace

void RenderList::build(const World& world, const MaterialLibrary* library, const DrawMatrixSource* source) {
  const bool custom = source && *source;
  cameras_.clear();
  items_.clear();
  lights_.clear();
  materials_.clear();
  settings_ = RenderSettings{};

  // The world keeps its components of each type in creation order, so no walk over every component.
  ChainMatrices chain;
  const std::vector<MeshRenderer*>& renderers = world.componentsOf<MeshRenderer>();
  if (filtersWorld_ != &world || filtersVersion_ != world.componentSetVersion()) {
    filters_.clear();
    for (const MeshRenderer* r : renderers) {
      const MeshFilter* first = nullptr;
      for (const auto& c : r->object().components())
        if ((first = componentCast<MeshFilter>(c.get()))) break;
      filters_.push_back(first);
    }
    filtersWorld_ = &world;
    filtersVersion_ = world.componentSetVersion();
  }
  for (std::size_t i = 0; i < renderers.size(); ++i) {
    const MeshRenderer* r = renderers[i];
    const SceneObject* o = &r->object();
    if (o->destroyQueued() || !live(*r)) continue;
    // The first filter on the object, unless that one is going away: then whichever getComponent finds.
    const MeshFilter* filter = filters_[i];
    if (filter && filter->destroyQueued()) filter = o->getComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->sharedMesh().get() : nullptr;
    if (!mesh) continue;
    RenderItem item;
    item.renderer = r;
    item.mesh = mesh;
    item.localToWorld = custom ? (*source)(*o) : chain.of(o->transform());
    item.worldBounds = transformBounds(mesh->bounds(), item.localToWorld);
    item.layer = o->layer();
    item.firstMaterial = static_cast<std::uint32_t>(materials_.size());
    const std::size_t count = std::min(r->materialCount(), static_cast<std::size_t>(mesh->subMeshCount()));
    for (std::size_t slot = 0; slot < count; ++slot) materials_.push_back(r->resolveMaterial(slot, library));
    item.materialCount = static_cast<std::uint32_t>(count);
    items_.push_back(item);
  }
  for (const Camera* cam : world.componentsOf<Camera>()) {
    const SceneObject* o = &cam->object();
    if (o->destroyQueued() || !live(*cam)) continue;
    RenderCamera rc;
    rc.camera = cam;
    rc.view = custom ? viewFrom((*source)(*o)) : cam->viewMatrix();
    rc.projection = cam->projectionMatrix();
    rc.worldToClip = rc.projection * rc.view;
    rc.frustum = Frustum::fromMatrix(rc.worldToClip);
    rc.pixelRect = cam->pixelRect();
    cameras_.push_back(rc);
  }
  for (const Light* light : world.componentsOf<Light>()) {
    const SceneObject* o = &light->object();
    if (o->destroyQueued() || !live(*light)) continue;
    lights_.push_back({light, o->transform().position(), o->transform().forward()});
  }
  for (const SceneRenderSettings* s : world.componentsOf<SceneRenderSettings>()) {
    if (s->object().destroyQueued() || !live(*s)) continue;
    settings_ = s->settings;
    break;
  }

  // Insertion sort: stable, in place, and there are only a few cameras.
  for (std::size_t i = 1; i < cameras_.size(); ++i)
    for (std::size_t j = i; j > 0 && cameras_[j].camera->depth() < cameras_[j - 1].camera->depth(); --j)
      std::swap(cameras_[j], cameras_[j - 1]);
}

std::span<const Material* const> RenderList::materialsOf(const RenderItem& item) const {
  return std::span<const Material* const>(materials_).subspan(item.firstMaterial, item.materialCount);
}

bool RenderList::visible(const RenderCamera& camera, const RenderItem& item) {
  return camera.camera->drawsLayer(item.layer) && camera.frustum.intersects(item.worldBounds);
}

std::size_t RenderList::visibleItemCount() const {
  std::size_t n = 0;
  for (const RenderItem& item : items_)
    for (const RenderCamera& cam : cameras_)
      if (visible(cam, item)) {
        ++n;
        break;
      }
  return n;
}

}  // namespace engine
