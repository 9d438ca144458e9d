#pragma once
// Textures for 3D surfaces generated from their names (Material::textureName), tileable, grey or tinted so
// the material's base colour carries the hue: checker, grid, stripes, noise, wood, planks, rock, sand, metal,
// rope, foam, clouds (the sky's cover), hull_stripe. Case and '-' or ' ' do not matter. An unknown name gets
// nothing (the renderer then draws the plain base colour and says so once in the log).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/gl/rgba_image.h"

namespace engine::gl {

std::optional<RgbaImage> makeSurfaceTexture(std::string_view name);
const std::vector<std::string>& surfaceTextureNames();

}  // namespace engine::gl
