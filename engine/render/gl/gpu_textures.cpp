/*
 * Turns names into GL textures and owns them until destruction, which needs the context current.
 * sprite() maps a name to its canonical one, draws and uploads that once, and caches the result
 * under both; surface() also remembers the names that yield nothing. Both send pictures through
 * upload(), which flips the rows and builds mipmaps. glyphs() works apart from it, copying the
 * atlas's changed rows into one texture. A cache miss, and every call of glyphs(), changes the 2D
 * texture bound to the active unit.
 */
#include "engine/render/gl/gpu_textures.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/render/gl/sprite_factory.h"
#include "engine/render/gl/surface_textures.h"
#include "engine/ui/sprite_names.h"

namespace engine::gl {

GpuTextures::GpuTextures() {
  RgbaImage w(1, 1);
  w.set(0, 0, glm::vec4(1.0f));
  white_ = upload(w, false, true);
}

GpuTextures::~GpuTextures() {
  // The entries of sprites_ are copies that share these textures, so only canonical_ is walked.
  for (auto& [n, s] : canonical_) glDeleteTextures(1, &s.texture);
  for (auto& [n, t] : surfaces_) glDeleteTextures(1, &t);
  glDeleteTextures(1, &white_);
  if (atlas_) glDeleteTextures(1, &atlas_);
}

GLuint GpuTextures::upload(const RgbaImage& image, bool premultiply, bool repeat) {
  std::vector<std::uint8_t> rows(image.pixels.size());
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y) {
    // GL takes the first row of the data as V = 0, so the picture's last row goes first.
    const std::uint8_t* src = &image.pixels[static_cast<std::size_t>(image.height - 1 - y) * stride];
    std::uint8_t* dst = &rows[static_cast<std::size_t>(y) * stride];
    // Premultiplied colour keeps filtering and mipmaps from bleeding the colour of clear texels
    // into a sprite's edge. Adding 127 rounds to nearest: 200 at alpha 130 is 26000, and 26127 /
    // 255 gives 102, where plain division would give 101.
    for (std::size_t i = 0; i < stride; i += 4) {
      unsigned a = src[i + 3];
      for (int c = 0; c < 3; ++c)
        dst[i + c] = premultiply ? static_cast<std::uint8_t>((src[i + c] * a + 127) / 255) : src[i + c];
      dst[i + 3] = static_cast<std::uint8_t>(a);
    }
  }
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               rows.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return t;
}

const GpuSprite& GpuTextures::sprite(const std::string& name) {
  if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
  std::string canonical = canonicalSpriteName(name);
  if (canonical.empty()) canonical = "panel";
  auto c = canonical_.find(canonical);
  if (c == canonical_.end()) {
    Sprite s = makeSprite(canonical);
    GpuSprite g;
    g.texture = upload(s.image, true, false);
    g.width = s.image.width;
    g.height = s.image.height;
    g.border = s.border;
    g.unitsPerPixel = s.unitsPerPixel;
    c = canonical_.emplace(canonical, g).first;
  }
  return sprites_.emplace(name, c->second).first->second;
}

GLuint GpuTextures::surface(const std::string& name) {
  if (auto it = surfaces_.find(name); it != surfaces_.end()) return it->second;
  // A known miss returns here, so neither the generator nor the log runs again for it.
  if (missingSurfaces_.count(name)) return 0;
  auto image = makeSurfaceTexture(name);
  if (!image) {
    missingSurfaces_.insert(name);
    log("renderer: no texture is generated for the name '" + name + "'; drawing the plain colour");
    return 0;
  }
  // Surfaces keep straight alpha and repeat, so UVs beyond 0 … 1 tile them.
  GLuint t = upload(*image, false, true);
  surfaces_.emplace(name, t);
  return t;
}

GLuint GpuTextures::glyphs(GlyphAtlas& atlas) {
  const int size = atlas.size();
  if (!atlas_ || atlasGeneration_ == 0) {
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // A row is `size` bytes; with GL's default alignment of 4, a size not divisible by 4 would
    // shear the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.texels().data());
    // GL's default minifying filter needs mipmaps, and without them this texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    atlasGeneration_ = atlas.generation();
    atlas.markClean();
    return atlas_;
  }
  glBindTexture(GL_TEXTURE_2D, atlas_);
  // A glyph 18 rows high placed at row 40 of a clean atlas leaves the range 40 … 58: 18 full-width
  // rows are sent, starting at byte 40 * size. After an atlas clear() the range covers everything.
  if (atlas.dirtyTop() < atlas.dirtyBottom()) {
    // Atlas rows run from the top and texture rows from the bottom; the UI pass flips V to match, so the
    // texels go up as they are.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, atlas.dirtyTop(), size, atlas.dirtyBottom() - atlas.dirtyTop(),
                    GL_RED, GL_UNSIGNED_BYTE,
                    &atlas.texels()[static_cast<std::size_t>(atlas.dirtyTop()) * size]);
    // This resets the atlas's only record of changes, so an atlas can feed just one texture this
    // way.
    atlas.markClean();
  }
  atlasGeneration_ = atlas.generation();
  return atlas_;
}

}  // namespace engine::gl
