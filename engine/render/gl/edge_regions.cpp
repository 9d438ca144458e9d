/*
 * Projects the bounds of each visible item that is not all water to a pixel box, widens it by a
 * margin and clips it to the camera's rect. One corner at or behind the camera plane ends the
 * search with the whole rect, and too many boxes collapse into one. Boxes may overlap, and an
 * empty result means there is nothing to smooth.
 */
#include "engine/render/gl/edge_regions.h"

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"

namespace engine::gl {
namespace {

constexpr std::size_t kMaxRegions = 32;
constexpr int kMargin = 2;  // the smoothing reads one pixel around each

// A null material counts as not water, so its item keeps a box. An item with no materials at all
// passes as water and is left out.
bool waterOnly(const RenderList& list, const RenderItem& item) {
  auto mats = list.materialsOf(item);
  return std::all_of(mats.begin(), mats.end(),
                     [](const Material* m) { return m && m->shading == Shading::Water; });
}

}  // namespace

std::vector<glm::ivec4> edgeRegions(const RenderList& list, const RenderCamera& camera, float toTarget,
                                    glm::ivec2 targetSize) {
  const PixelRect& r = camera.pixelRect;
  const glm::vec2 origin(r.x * toTarget, r.y * toTarget), extent(r.width * toTarget, r.height * toTarget);
  // The start is cut down and the end rounded up, so partly covered pixels at the rect's edge are
  // included.
  const glm::ivec4 whole(static_cast<int>(origin.x), static_cast<int>(origin.y),
                         static_cast<int>(std::ceil(origin.x + extent.x)),
                         static_cast<int>(std::ceil(origin.y + extent.y)));
  std::vector<glm::ivec4> out;
  for (const RenderItem& item : list.items()) {
    if (!RenderList::visible(camera, item) || waterOnly(list, item)) continue;
    // Inverted start values, so the first projected corner replaces both.
    glm::vec2 lo(1e9f), hi(-1e9f);
    bool behind = false;
    for (int k = 0; k < 8; ++k) {
      const glm::vec3 c((k & 1) ? item.worldBounds.max.x : item.worldBounds.min.x,
                        (k & 2) ? item.worldBounds.max.y : item.worldBounds.min.y,
                        (k & 4) ? item.worldBounds.max.z : item.worldBounds.min.z);
      const glm::vec4 clip = camera.worldToClip * glm::vec4(c, 1.0f);
      // Dividing by a w near zero or below would throw the corner far off or mirror it, so the box
      // could not be trusted.
      if (clip.w <= 1e-4f) {
        behind = true;
        break;
      }
      // With an extent of 960 and an origin of 0, a clip x/w of 0.5 becomes 0.75 and lands at
      // pixel 720.
      const glm::vec2 p = origin + (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * extent;
      lo = glm::min(lo, p), hi = glm::max(hi, p);
    }
    if (behind) return {glm::clamp(whole, glm::ivec4(0), glm::ivec4(targetSize, targetSize))};
    glm::ivec4 box(static_cast<int>(std::floor(lo.x)) - kMargin, static_cast<int>(std::floor(lo.y)) - kMargin,
                   static_cast<int>(std::ceil(hi.x)) + kMargin, static_cast<int>(std::ceil(hi.y)) + kMargin);
    box = glm::ivec4(std::max(box.x, whole.x), std::max(box.y, whole.y), std::min(box.z, whole.z),
                     std::min(box.w, whole.w));
    // A box wholly outside the rect comes out of the clipping with its ends crossed or equal and
    // is dropped here.
    if (box.z > box.x && box.w > box.y) out.push_back(box);
  }
  if (out.size() > kMaxRegions) {
    glm::ivec4 all = out.front();
    for (const glm::ivec4& b : out)
      all =
          glm::ivec4(std::min(all.x, b.x), std::min(all.y, b.y), std::max(all.z, b.z), std::max(all.w, b.w));
    out.assign(1, all);
  }
  return out;
}

}  // namespace engine::gl
