#pragma once
// The triangles an image covers in its element's local rect: whole, nine-sliced, tiled or partly filled.
// Positions are in the rect's local units, UVs 0..1 over the sprite from its bottom-left corner; the UI pass
// maps both to the screen and the texture. Three vertices per triangle.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/rect.h"

namespace engine::gl {

struct UiVertex {
  glm::vec2 position;
  glm::vec2 uv;
};

void appendQuad(std::vector<UiVertex>& out, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1);

// The largest rect of the sprite's aspect centred in `r` (preserveAspect).
Rect fitAspect(const Rect& r, float spriteAspect);

// Nine slices: `border` (left, bottom, right, top) in local units, `uvBorder` the same as fractions of the
// sprite. Borders wider than the rect shrink, both axes by the same factor, so the corners never overlap and
// stay round.
void appendSliced(std::vector<UiVertex>& out, const Rect& r, glm::vec4 border, glm::vec4 uvBorder);

// Whole tiles of `tile` local units from the bottom-left corner; the last row and column are cut to the rect.
// A tile smaller than a hundredth of the rect draws the rect once instead.
void appendTiled(std::vector<UiVertex>& out, const Rect& r, glm::vec2 tile);

// The filled part of the rect for a fill amount in 0..1, as Image describes it. Radial90's origins are the
// corners bottom-left, top-left, top-right and bottom-right for Bottom, Left, Top and Right; Radial180 turns
// about the middle of the origin's edge; Radial360 about the centre, starting toward the origin's side.
void appendFilled(std::vector<UiVertex>& out, const Rect& r, Image::FillMethod method,
                  Image::FillOrigin origin, bool clockwise, float amount);

// The area the triangles cover, for tests and checks.
float coveredArea(const std::vector<UiVertex>& triangles);

}  // namespace engine::gl
