#pragma once
// Where a picture can have edges worth smoothing: the boxes, in a target's pixels, that the items a camera
// draws cover, leaving out the water (whose waves are smooth by themselves) and the sky around them. Edge
// smoothing on a software renderer then pays for those pixels only.
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/render_list.h"

namespace engine::gl {

// x0, y0, x1, y1 in the pixels of a target where the camera's rect is scaled by `toTarget`. Many boxes are
// merged into the one around them all; an item that reaches behind the camera gives the camera's whole rect.
std::vector<glm::ivec4> edgeRegions(const RenderList& list, const RenderCamera& camera, float toTarget,
                                    glm::ivec2 targetSize);

}  // namespace engine::gl
