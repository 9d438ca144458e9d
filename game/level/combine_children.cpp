#include "game/level/combine_children.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace trawler {
namespace {

bool slotSet(const engine::MaterialSlot& s) {
  return s.material || !s.name.empty();
}

struct MaterialGroup {
  engine::MaterialSlot material;  // the first one met under this name stands for all of them
  std::vector<engine::CombineEntry> entries;
  std::vector<std::shared_ptr<engine::Mesh>> meshes;  // the entries' meshes, held until the combine is made
  std::vector<engine::Ref<engine::MeshRenderer>> renderers;  // the parts' renderers, removed once combined
};

// The combined mesh of checked entries, made by its first reader: a run that never draws it (headless) never
// holds it. The parts' meshes and places are taken now, so it is the mesh an eager combine would have made.
engine::MeshRecipe combineLater(std::vector<engine::CombineEntry> entries,
                                std::vector<std::shared_ptr<engine::Mesh>> meshes) {
  return [entries = std::move(entries), meshes = std::move(meshes)] {
    return engine::Mesh::combine(entries, engine::CombineMode::OneSubMesh, "Combined mesh");
  };
}

}  // namespace

void CombineChildren::onStart() {
  Combine();
}

void CombineChildren::Combine() {
  const glm::mat4 toLocal = transform().worldToLocal();

  // Materials in the order first met, keyed by name.
  std::vector<MaterialGroup> groups;
  std::map<std::string, std::size_t, std::less<>> byName;
  for (engine::MeshRenderer* r : object().getComponentsInChildren<engine::MeshRenderer>()) {
    for (std::size_t i = 0; i < r->materialCount(); ++i) {
      const engine::MaterialSlot& slot = r->materials()[i];
      if (!slotSet(slot)) continue;
      std::string name(r->materialName(i));
      if (byName.contains(name)) continue;
      byName.emplace(name, groups.size());
      groups.push_back(MaterialGroup{slot, {}, {}, {}});
    }
  }

  for (engine::MeshFilter* f : object().getComponentsInChildren<engine::MeshFilter>()) {
    if (!f->sharedMesh()) continue;
    engine::MeshRenderer* r = f->object().getComponent<engine::MeshRenderer>();
    if (!r) {
      engine::log("CombineChildren on \"" + object().name() + "\": the mesh filter of \"" +
                  f->object().name() + "\" has no mesh renderer; nothing is combined");
      return;
    }
    if (r->materialCount() != 1 || !slotSet(r->materials()[0])) continue;
    MaterialGroup& g = groups[byName.at(std::string(r->materialName(0)))];
    g.entries.push_back(
        engine::CombineEntry{f->sharedMesh().get(), 0, toLocal * f->transform().localToWorld(), 0});
    g.meshes.push_back(f->sharedMesh());
    g.renderers.emplace_back(r);
  }

  for (MaterialGroup& g : groups) {
    try {
      engine::Mesh::checkCombine(g.entries, engine::CombineMode::OneSubMesh);
    } catch (const std::exception& e) {
      // The parts keep drawing on their own: nothing disappears from the scene.
      engine::log("CombineChildren on \"" + object().name() + "\": material \"" +
                  std::string(g.material.material ? g.material.material->name : g.material.name) +
                  "\" is left uncombined: " + e.what());
      continue;
    }
    engine::SceneObject& child = world().createObject("Combined mesh", &object());
    child.transform().setLocalPosition(glm::vec3(0.0f));
    child.transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    child.transform().setLocalScale(glm::vec3(1.0f));
    child.addComponent<engine::MeshFilter>(combineLater(std::move(g.entries), std::move(g.meshes)));
    child.addComponent<engine::MeshRenderer>().setMaterials({g.material});
    for (auto& r : g.renderers)
      if (engine::MeshRenderer* renderer = r.get()) world().destroy(*renderer);
  }
}

void CombineChildren::OnRequestToDisableMeshRenderer(std::string_view mName,
                                                     engine::MeshRenderer* mRenderer) {
  if (!mRenderer) return;
  if (mName == "lambert3" || mName == "lambert1" || mName == "Gray_Mat") mRenderer->setEnabled(false);
}

}  // namespace trawler
