/*
 * Turns the canvases' object trees into one vertex array and a list of batches, then uploads and
 * draws them. draw() runs the layout, then build() walks each canvas; drawImage() and drawText()
 * fill scratch_ with triangles, and emit() transforms and colours them into vertices_. Emission
 * order is painting order, since the depth test is off, so an element may join only the batch
 * directly before it. Glyph batches carry texture 0 until draw() puts in the atlas texture, once
 * the last build is over.
 */
#include "engine/render/gl/ui_pass.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/gl/shader_sources.h"
#include "engine/render/gl/text_layout.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine::gl {
namespace {

// Must agree with the attribute offsets in the constructor and the push order in emit(), which
// also divides by it to turn a float count into a vertex index.
constexpr std::size_t kFloatsPerVertex = 8;

// The font's metrics at one pixel size, for the layout.
class FaceMetrics : public GlyphMetricsSource {
 public:
  FaceMetrics(FontFace& f, GlyphAtlas& atlas, int px) : font_(f), atlas_(atlas), px_(px), m_(f.metrics(px)) {}
  float advance(char32_t c) override {
    // A character without a glyph takes no width here, and drawText() skips it as well.
    const AtlasGlyph* g = atlas_.glyph(font_, c, px_);
    return g ? static_cast<float>(g->advance) : 0.0f;
  }
  float kerning(char32_t a, char32_t b) override { return static_cast<float>(font_.kerning(a, b, px_)); }
  float ascent() override { return static_cast<float>(m_.ascent); }
  float descent() override { return static_cast<float>(m_.descent); }
  float lineSkip() override { return static_cast<float>(m_.lineSkip); }

 private:
  FontFace& font_;
  GlyphAtlas& atlas_;
  int px_;
  FontFace::Metrics m_;
};

bool live(const Component& c) {
  return c.enabled() && !c.destroyQueued();
}

bool linearFill(Image::FillMethod m) {
  return m == Image::FillMethod::Horizontal || m == Image::FillMethod::Vertical;
}

// A bar of a bordered sprite fills as a shorter bar with its own rounded ends, not a cut-off stretched one.
void appendSlicedFill(std::vector<UiVertex>& out, Rect r, const Image& image, const GpuSprite& sprite) {
  const float amount = image.fillAmount();
  // Leaves the list empty, so emit() adds no batch.
  if (amount <= 0.0f) return;
  if (image.fillMethod == Image::FillMethod::Horizontal) {
    const float w = r.width * amount;
    // Keeps the right edge in place: x 0, width 200 and amount 0.25 give w 50 and x 150.
    if (image.fillOrigin == Image::FillOrigin::Right) r.x += r.width - w;
    r.width = w;
  } else {
    const float h = r.height * amount;
    if (image.fillOrigin == Image::FillOrigin::Top) r.y += r.height - h;
    r.height = h;
  }
  const glm::vec2 px(sprite.width, sprite.height);
  // The border is in sprite pixels. At 0.5 units per pixel, a 16 pixel border of a 64 pixel sprite
  // is 8 local units wide and 0.25 of the texture. The divisor repeats x, y to match the left,
  // bottom, right, top order.
  appendSliced(out, r, sprite.border * sprite.unitsPerPixel,
               sprite.border / glm::vec4(px.x, px.y, px.x, px.y));
}

}  // namespace

UiPass::UiPass(GpuTextures& textures, RenderTargets& targets, FontFace* font)
    : textures_(textures),
      targets_(targets),
      font_(font),
      program_("ui", shaders::kUiVertex, shaders::kUiFragment) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Eight floats give a stride of 32 bytes, with the uv at byte 8 and the colour at byte 16. The
  // pointers refer to the buffer bound now; draw() later resizes that same buffer, so the vertex
  // array stays valid.
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);
}

// Needs the GL context to be current.
UiPass::~UiPass() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void UiPass::emit(GLuint texture, Mode mode, const std::vector<UiVertex>& local, const glm::mat4& toScreen,
                  const glm::vec4& colour) {
  if (local.empty()) return;
  // Only the last batch can grow: textures A, A, B, A make three batches, because joining the last
  // A to the first would paint it under B.
  if (batches_.empty() || batches_.back().texture != texture || batches_.back().mode != mode)
    batches_.push_back({texture, mode, vertices_.size() / kFloatsPerVertex, 0});
  for (const UiVertex& v : local) {
    glm::vec4 p = toScreen * glm::vec4(v.position, 0.0f, 1.0f);
    vertices_.insert(vertices_.end(), {p.x, p.y, v.uv.x, v.uv.y, colour.x, colour.y, colour.z, colour.w});
  }
  batches_.back().count += local.size();
}

void UiPass::drawImage(const Image& image, SceneObject& o) {
  auto* rt = o.getComponent<RectTransform>();
  // Skips only this image; walk() still goes on to the object's children.
  if (!rt || image.colour.w <= 0.0f) return;
  Rect r = rt->rect();
  const glm::mat4 toScreen = o.transform().localToWorld();
  scratch_.clear();

  GLuint texture = textures_.white();
  Mode mode = kSprite;
  const GpuSprite* sprite = nullptr;
  if (!image.sprite.empty()) {
    // Render targets come before sprites, so a shown target wins over a sprite of the same name.
    // sprite stays null for it, which turns off the aspect, border and tile handling below.
    if (GLuint t = targets_.shown(image.sprite)) {
      texture = t;
      mode = kRenderTexture;
    } else {
      sprite = &textures_.sprite(image.sprite);
      texture = sprite->texture;
    }
  }
  const float aspect = sprite ? static_cast<float>(sprite->width) / static_cast<float>(sprite->height) : 0.0f;
  // Sliced and tiled images ignore preserveAspect. An aspect of 0 never gets here, as it goes with
  // a null sprite.
  if (image.preserveAspect && sprite &&
      (image.type == Image::Type::Simple || image.type == Image::Type::Filled))
    r = fitAspect(r, aspect);

  switch (image.type) {
    case Image::Type::Simple:
      appendQuad(scratch_, r.min(), r.max(), {0, 0}, {1, 1});
      break;
    case Image::Type::Sliced:
      if (sprite && sprite->border != glm::vec4(0.0f)) {
        const glm::vec2 px(sprite->width, sprite->height);
        appendSliced(scratch_, r, sprite->border * sprite->unitsPerPixel,
                     sprite->border / glm::vec4(px.x, px.y, px.x, px.y));
      } else {
        appendQuad(scratch_, r.min(), r.max(), {0, 0}, {1, 1});
      }
      break;
    case Image::Type::Tiled:
      // One tile is the sprite's own size in local units: 32 pixels at 0.5 units per pixel repeat
      // every 16 units.
      if (sprite)
        appendTiled(scratch_, r, glm::vec2(sprite->width, sprite->height) * sprite->unitsPerPixel);
      else
        appendQuad(scratch_, r.min(), r.max(), {0, 0}, {1, 1});
      break;
    case Image::Type::Filled:
      // Radial fills ignore the border and cut the stretched sprite.
      if (sprite && sprite->border != glm::vec4(0.0f) && linearFill(image.fillMethod))
        appendSlicedFill(scratch_, r, image, *sprite);
      else
        appendFilled(scratch_, r, image.fillMethod, image.fillOrigin, image.fillClockwise,
                     image.fillAmount());
      break;
  }
  emit(texture, mode, scratch_, toScreen, image.colour);
}

void UiPass::drawText(const Text& text, SceneObject& o) {
  auto* rt = o.getComponent<RectTransform>();
  if (!font_ || !rt || text.text.empty() || text.colour.w <= 0.0f || text.fontSize <= 0) return;
  const glm::mat4 toScreen = o.transform().localToWorld();
  // Pixels per local unit along the label's height: glyphs are rasterised at the size they are seen.
  const float scale = glm::length(glm::vec3(toScreen[1]));
  // Also keeps the division by scale below from blowing up on a collapsed label.
  if (scale <= 1e-4f) return;
  // Font size 20 at scale 1.5 asks for 30 pixel glyphs, within the limits of clampPixels().
  const int px =
      FontFace::clampPixels(static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)));
  const Rect r = rt->rect();
  FaceMetrics metrics(*font_, atlas_, px);
  const std::u32string chars = decodeUtf8(text.text);
  // The box goes in as pixels because the metrics are in pixels; the pens come back in pixels too.
  TextBlock block = layoutText(chars, metrics, r.size() * scale, text.alignment, true);

  // Upright labels snap to whole pixels, which keeps small glyphs crisp; turned ones follow the transform.
  const bool upright = std::abs(toScreen[0][1]) < 1e-4f && std::abs(toScreen[1][0]) < 1e-4f &&
                       toScreen[0][0] > 0 && toScreen[1][1] > 0;
  const float inv = 1.0f / static_cast<float>(atlas_.size());
  // Screen position of the rect's bottom-left corner, from which the upright pens are measured.
  const glm::vec4 origin = toScreen * glm::vec4(r.x, r.y, 0.0f, 1.0f);
  scratch_.clear();
  for (const PlacedGlyph& pg : block.glyphs) {
    const AtlasGlyph* g = atlas_.glyph(*font_, pg.codepoint, px);
    // Blanks such as spaces need no quad: the layout has already counted their advance. They are
    // left out of glyphs_ too.
    if (!g || g->width == 0) continue;
    // The atlas's y is the glyph's top row, so the bottom corner takes the larger v: y 64 and
    // height 16 in a 512 atlas run from 80/512 up to 64/512.
    const glm::vec2 uv0(g->x * inv, (g->y + g->height) * inv);  // bottom-left of the glyph in the atlas
    const glm::vec2 uv1((g->x + g->width) * inv, g->y * inv);
    glm::vec2 p0 = pg.pen + glm::vec2(g->left, g->top - g->height);
    glm::vec2 p1 = p0 + glm::vec2(g->width, g->height);
    if (upright) {
      // Rounds the pen, not the corners, so the glyph keeps its size: 100.4 + 12.3 becomes 113.
      const glm::vec2 base(std::round(origin.x + pg.pen.x), std::round(origin.y + pg.pen.y));
      p0 = base + glm::vec2(g->left, g->top - g->height);
      p1 = p0 + glm::vec2(g->width, g->height);
      appendQuad(scratch_, p0, p1, uv0, uv1);
    } else {
      // Back from pixels to local units, since emit() applies the full transform to these.
      appendQuad(scratch_, r.min() + p0 / scale, r.min() + p1 / scale, uv0, uv1);
    }
    ++glyphs_;
  }
  // Upright quads are in screen pixels already, so the identity keeps them from being transformed
  // twice.
  emit(0, kGlyphs, scratch_, upright ? glm::mat4(1.0f) : toScreen, text.colour);
}

void UiPass::walk(SceneObject& o) {
  // Drops the whole subtree, whereas a component that is not live drops only itself.
  if (!o.activeSelf() || o.destroyQueued()) return;
  for (const auto& c : o.components()) {
    if (!live(*c)) continue;
    if (const auto* img = dynamic_cast<const Image*>(c.get()))
      drawImage(*img, o);
    else if (const auto* txt = dynamic_cast<const Text*>(c.get()))
      drawText(*txt, o);
  }
  for (Transform* child : o.transform().children()) walk(child->object());
}

// Resets all it fills, so draw() can run it a second time without doubling vertices or the glyph
// count.
void UiPass::build(World& world) {
  vertices_.clear();
  batches_.clear();
  glyphs_ = 0;
  for (Canvas* c : canvasesInDrawOrder(world)) walk(c->object());
}

DrawStats UiPass::draw(World& world, glm::ivec2 screen) {
  DrawStats stats;
  layoutCanvases(world);
  // Read before build(), so that a restart of the atlas during it shows as a changed number.
  const std::uint32_t generation = atlas_.generation();
  build(world);
  // The atlas filled up and started over while placing glyphs: the earlier ones point at stale texels.
  if (atlas_.generation() != generation) build(world);
  // Leaves before the viewport and blend state are touched.
  if (vertices_.empty()) return stats;
  // Fetched after the last build, when no more glyphs will be placed in the atlas this frame.
  GLuint glyphTexture = font_ ? textures_.glyphs(atlas_) : 0;
  for (Batch& b : batches_)
    if (b.mode == kGlyphs) b.texture = glyphTexture;

  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const std::size_t bytes = vertices_.size() * sizeof(float);
  // Grows at least twofold, so a slowly growing UI seldom reallocates: from 1000 bytes, a need of
  // 1200 gives 2000 and a need of 5000 gives 5000.
  if (bytes > capacity_) {
    capacity_ = std::max(bytes, capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());

  glViewport(0, 0, screen.x, screen.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Source factor one means the shader's output must already be multiplied by its alpha.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.use();
  program_.set("uScreen", glm::vec2(screen));
  program_.set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  for (const Batch& b : batches_) {
    glBindTexture(GL_TEXTURE_2D, b.texture);
    // The shader gets the enum's number, so Mode's values and the shader's cases must change
    // together.
    program_.set("uMode", static_cast<int>(b.mode));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    ++stats.drawCalls;
    stats.triangles += b.count / 3;
  }
  // Only blending is put back; the depth test and culling stay off for whatever draws next.
  glDisable(GL_BLEND);
  return stats;
}

}  // namespace engine::gl
