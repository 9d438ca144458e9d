#pragma once
// Draws every live screen-space canvas over the frame, bottom canvas first, each element before its children
// (so later siblings cover earlier ones): images with their sprite, colour, type and fill, render textures
// named as sprites (the minimap), and text labels from the glyph atlas.
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <vector>

#include "engine/render/gl/font_face.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/glyph_atlas.h"
#include "engine/render/gl/gpu_textures.h"
#include "engine/render/gl/render_targets.h"
#include "engine/render/gl/scene_pass.h"
#include "engine/render/gl/ui_geometry.h"

namespace engine {
class World;
class SceneObject;
class Image;
class Text;
}  // namespace engine

namespace engine::gl {

class UiPass {
 public:
  // Without a font, texts are skipped (the renderer has said why in the log).
  UiPass(GpuTextures& textures, RenderTargets& targets, FontFace* font);
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  // Lays the canvases out and draws them into the bound framebuffer of `screen` pixels.
  DrawStats draw(World& world, glm::ivec2 screen);
  const GlyphAtlas& atlas() const { return atlas_; }
  std::size_t lastGlyphs() const { return glyphs_; }

 private:
  enum Mode { kSprite = 0, kGlyphs = 1, kRenderTexture = 2 };
  struct Batch {
    GLuint texture;
    Mode mode;
    std::size_t first;
    std::size_t count;
  };
  void build(World& world);
  void walk(SceneObject& o);
  void drawImage(const Image& image, SceneObject& o);
  void drawText(const Text& text, SceneObject& o);
  void emit(GLuint texture, Mode mode, const std::vector<UiVertex>& local, const glm::mat4& toScreen,
            const glm::vec4& colour);

  GpuTextures& textures_;
  RenderTargets& targets_;
  FontFace* font_;
  GlyphAtlas atlas_;
  GlProgram program_;
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  std::size_t capacity_ = 0;
  std::vector<float> vertices_;  // position 2, uv 2, colour 4
  std::vector<Batch> batches_;
  std::vector<UiVertex> scratch_;
  std::size_t glyphs_ = 0;
};

}  // namespace engine::gl
