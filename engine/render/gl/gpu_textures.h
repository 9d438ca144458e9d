#pragma once
// Textures on the GPU: sprites and surface textures generated from their names (each once, then cached),
// the glyph atlas, and a plain white texel for untextured images.
#include <epoxy/gl.h>

#include <cstdint>
#include <glm/vec4.hpp>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/gl/glyph_atlas.h"
#include "engine/render/gl/rgba_image.h"

namespace engine::gl {

struct GpuSprite {
  GLuint texture = 0;
  int width = 0, height = 0;
  glm::vec4 border{0.0f};  // pixels: left, bottom, right, top
  float unitsPerPixel = 0.5f;
};

class GpuTextures {
 public:
  GpuTextures();
  ~GpuTextures();
  GpuTextures(const GpuTextures&) = delete;
  GpuTextures& operator=(const GpuTextures&) = delete;

  GLuint white() const { return white_; }
  // The sprite of that name (see sprite_factory.h); unknown names share the rounded panel.
  const GpuSprite& sprite(const std::string& name);
  // The surface texture of that name, or 0 when there is none (logged once per name).
  GLuint surface(const std::string& name);
  // The atlas texture, brought up to date with the atlas's new glyphs.
  GLuint glyphs(GlyphAtlas& atlas);
  std::size_t spriteCount() const { return sprites_.size(); }

  // Uploads a top-row-first picture so that UV (0, 0) is its bottom-left corner.
  static GLuint upload(const RgbaImage& image, bool premultiply, bool repeat);

 private:
  GLuint white_ = 0;
  std::unordered_map<std::string, GpuSprite> sprites_;    // by the name asked for
  std::unordered_map<std::string, GpuSprite> canonical_;  // by the sprite drawn
  std::unordered_map<std::string, GLuint> surfaces_;
  std::unordered_set<std::string> missingSurfaces_;
  GLuint atlas_ = 0;
  std::uint32_t atlasGeneration_ = 0;
};

}  // namespace engine::gl
