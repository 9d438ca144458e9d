#pragma once
// Merges the static meshes under its object into one mesh per material name when the level starts, to cut
// draw calls: each part's renderer goes (its filter stays) and a child "Combined mesh" draws them all.
#include <string_view>

#include "engine/core/component.h"

namespace engine {
class MeshRenderer;
}

namespace trawler {

class CombineChildren : public engine::ComponentOf<CombineChildren> {
 public:
  // Switches the renderer off when the material name is one of the scenery's placeholder materials.
  void OnRequestToDisableMeshRenderer(std::string_view mName, engine::MeshRenderer* mRenderer);

  // The combine pass; runs once at start.
  void Combine();

 protected:
  void onStart() override;
};

}  // namespace trawler
