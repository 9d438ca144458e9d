#pragma once
// Sprites drawn from their names, so that no scene needs an image file. Each is white or grey (the image's
// colour tints it; the coin alone keeps its gold and the compass its red north), antialiased, with nine-slice
// borders where it is a panel.
//
// What a name draws is in engine/ui/sprite_names.h; an unknown one (a name the host hands over at run time)
// draws as the plain rounded panel.
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/gl/rgba_image.h"

namespace engine::gl {

struct Sprite {
  std::string name;  // the canonical name it was drawn for ("panel" for an unknown one)
  RgbaImage image;
  glm::vec4 border{0.0f};      // left, bottom, right, top, in pixels of the image, for nine-slicing
  float unitsPerPixel = 0.5f;  // canvas units one image pixel of a border covers (drawn at twice the size)
  bool known = true;
};

Sprite makeSprite(std::string_view name);
// The names this factory has a drawing for: the same as engine::spriteNames().
const std::vector<std::string>& drawnSpriteNames();

}  // namespace engine::gl
