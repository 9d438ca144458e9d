#include "engine/render/gl/gl_renderer.h"

#include <epoxy/gl.h>

#include <stdexcept>

#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/gl/edge_regions.h"
#include "engine/render/gl/font_face.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gpu_textures.h"
#include "engine/render/gl/png_io.h"
#include "engine/render/gl/render_targets.h"
#include "engine/render/gl/scene_pass.h"
#include "engine/render/gl/shader_sources.h"
#include "engine/render/gl/ui_pass.h"
#include "engine/ui/layout.h"

namespace engine::gl {

constexpr std::uint64_t kTextureCameraInterval = 2;

struct GlRenderer::Impl {
  GlRendererOptions options;
  std::unique_ptr<FontFace> font;
  GpuTextures textures;
  RenderTargets targets;
  ScenePass scene{textures, targets};
  std::unique_ptr<UiPass> ui;
  Framebuffer frame;     // multisampled: the cameras and the HUD; not presenting: what is shown
  Framebuffer resolved;  // the single-sampled copy of a multisampled frame
  Framebuffer view;      // not multisampled: the cameras' pictures, stretched into what is shown
  Framebuffer smoothed;  // the view with its edges smoothed
  std::unique_ptr<GlProgram> edgeSmooth;
  std::unique_ptr<GlProgram> stretch;
  GLuint emptyVao = 0;
  GLuint shownFbo = 0;  // what the last frame was composed in: 0 is the window's back buffer
  glm::ivec2 shownSize{0};
  bool drawn = false;
  std::vector<const ParticleSystem*> particles;
  std::uint64_t frameNumber = 0;
  std::function<void()> beforeWindowDraw;

  Framebuffer& shown() { return frame.samples > 0 ? resolved : frame; }
};

GlRenderer::GlRenderer(World& world, GlRendererOptions options) : Renderer(world) {
  if (epoxy_gl_version() < 33)
    throw std::runtime_error("the OpenGL context is version " + std::to_string(epoxy_gl_version() / 10) +
                             "." + std::to_string(epoxy_gl_version() % 10) + "; the renderer needs 3.3 core");
  const GLubyte* name = glGetString(GL_RENDERER);
  driver_ = name ? reinterpret_cast<const char*>(name) : "unknown";
  impl_ = std::make_unique<Impl>();
  impl_->options = options;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  const bool software = driver_.find("llvmpipe") != std::string::npos ||
                        driver_.find("softpipe") != std::string::npos ||
                        driver_.find("swrast") != std::string::npos;
  const int wanted = options.samples >= 0 ? options.samples : (software ? 0 : 4);
  impl_->options.samples = std::clamp(wanted, 0, static_cast<int>(maxSamples));
  const float scale = options.renderScale > 0.0f ? options.renderScale : (software ? 0.5f : 1.0f);
  impl_->options.renderScale = impl_->options.samples > 0 ? 1.0f : std::clamp(scale, 0.25f, 1.0f);
  std::string why;
  impl_->font = FontFace::openPreferred(options.fontFile, &why);
  if (!impl_->font) log("text: no font to draw text with (" + why + "); labels stay empty");
  if (impl_->options.samples == 0) {
    if (options.smoothEdges)
      impl_->edgeSmooth = std::make_unique<GlProgram>("edge smoothing", shaders::kFullScreenVertex,
                                                      shaders::kEdgeSmoothFragment);
    impl_->stretch =
        std::make_unique<GlProgram>("stretch", shaders::kFullScreenVertex, shaders::kStretchFragment);
    glGenVertexArrays(1, &impl_->emptyVao);
  }
  impl_->ui = std::make_unique<UiPass>(impl_->textures, impl_->targets, impl_->font.get());
  const float shown = impl_->options.renderScale;
  log("renderer: OpenGL " + std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " on " +
      driver_ + (impl_->font ? ", text in " + impl_->font->location().path : "") +
      (shown < 1.0f ? ", the 3D view at " + std::to_string(shown).substr(0, 4) + " of the window's resolution"
                    : ""));
}

GlRenderer::~GlRenderer() {
  if (impl_) {
    impl_->frame.release();
    impl_->resolved.release();
    impl_->view.release();
    impl_->smoothed.release();
    if (impl_->emptyVao) glDeleteVertexArrays(1, &impl_->emptyVao);
  }
}

void GlRenderer::setBeforeWindowDraw(std::function<void()> f) {
  impl_->beforeWindowDraw = std::move(f);
}

bool GlRenderer::hasFont() const {
  return impl_->font != nullptr;
}

void GlRenderer::draw(const RenderList& list, float, float) {
  Impl& m = *impl_;
  ++m.frameNumber;
  World& w = world();
  const glm::vec2 screen = screenSize(w);
  const glm::ivec2 size(static_cast<int>(screen.x), static_cast<int>(screen.y));
  const bool multisampled = m.options.samples > 0;
  const bool direct = !multisampled && m.options.presentToWindow;
  if (multisampled) {
    m.frame.resize(size, m.options.samples);
    m.resolved.resize(size, 0);
  } else if (!direct) {
    m.frame.resize(size, 0);
  }
  m.shownFbo = direct ? 0 : m.shown().fbo;
  m.shownSize = size;

  // Particle systems alive this frame, in creation order.
  m.particles.clear();
  for (const ParticleSystem* ps : w.findComponents<ParticleSystem>())
    if (ps->isActiveAndEnabled() && !ps->destroyQueued() && ps->particleCount() > 0)
      m.particles.push_back(ps);

  stats_ = FrameStats{};
  m.scene.beginFrame(list, w.clock().time(), m.frameNumber);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);

  // Multisampled, the cameras and the HUD share the frame, which is resolved and copied to the window. Else
  // the cameras that draw to the screen draw into the view (a share of the window's resolution), which is
  // stretched straight into the window, and the HUD goes on top there: no clear and no copy of a whole frame.
  const float scale = m.options.renderScale;
  const glm::ivec2 viewSize =
      multisampled ? size : glm::max(glm::ivec2(glm::vec2(size) * scale + 0.5f), glm::ivec2(1));
  Framebuffer& view = multisampled ? m.frame : m.view;
  if (!multisampled) view.resize(viewSize, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, view.fbo);
  glViewport(0, 0, viewSize.x, viewSize.y);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const float toView = static_cast<float>(viewSize.x) / static_cast<float>(std::max(size.x, 1));
  DrawStats total;
  for (const RenderCamera& cam : list.cameras()) {
    if (cam.camera->drawsToTexture()) {
      // A camera's texture (the minimap) is shown small and changes little from one frame to the next: it is
      // redrawn every other frame, and the HUD shows the last picture in between.
      if (m.frameNumber % kTextureCameraInterval != 0 && m.targets.has(cam.camera->targetTexture()) &&
          m.targets.sizeOf(cam.camera->targetTexture()) == cam.camera->targetTextureSize())
        continue;
      Framebuffer& t = m.targets.target(cam.camera->targetTexture(), cam.camera->targetTextureSize());
      glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
      total.add(m.scene.drawCamera(cam, list, m.particles));
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, view.fbo);
      RenderCamera inView = cam;
      inView.pixelRect = {cam.pixelRect.x * toView, cam.pixelRect.y * toView, cam.pixelRect.width * toView,
                          cam.pixelRect.height * toView};
      total.add(m.scene.drawCamera(inView, list, m.particles));
    }
    ++stats_.cameras;
  }
  // The HUD shows copies of the cameras' textures (RenderTargets::shown).
  m.targets.publish();
  Framebuffer* picture = &view;
  if (!multisampled && m.edgeSmooth) {
    // A copy of the view, then the smoothing where the cameras drew something other than sea and sky.
    m.smoothed.resize(viewSize, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, view.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m.smoothed.fbo);
    glBlitFramebuffer(0, 0, viewSize.x, viewSize.y, 0, 0, viewSize.x, viewSize.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, m.smoothed.fbo);
    glViewport(0, 0, viewSize.x, viewSize.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    m.edgeSmooth->use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, view.colour);
    m.edgeSmooth->set("uPicture", 0);
    glBindVertexArray(m.emptyVao);
    glEnable(GL_SCISSOR_TEST);
    for (const RenderCamera& cam : list.cameras()) {
      if (cam.camera->drawsToTexture()) continue;
      for (const glm::ivec4& b : edgeRegions(list, cam, toView, viewSize)) {
        glScissor(b.x, b.y, b.z - b.x, b.w - b.y);
        glDrawArrays(GL_TRIANGLES, 0, 3);
      }
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    picture = &m.smoothed;
  }
  if (direct && m.beforeWindowDraw) m.beforeWindowDraw();
  glBindFramebuffer(GL_FRAMEBUFFER, multisampled ? m.frame.fbo : m.shownFbo);
  glViewport(0, 0, size.x, size.y);
  if (!multisampled) {
    // The view stretched into the frame by a draw, not a blit: a software renderer runs a scaled blit into
    // the window while the caller waits, and queues a draw with the rest of the frame.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    m.stretch->use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture->colour);
    m.stretch->set("uPicture", 0);
    m.stretch->set("uInverseSize", 1.0f / glm::vec2(size));
    m.stretch->set("uSameSize", viewSize == size ? 1 : 0);
    glBindVertexArray(m.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
  }
  total.add(m.ui->draw(w, size));
  m.scene.endFrame(m.frameNumber);

  if (multisampled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.frame.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m.resolved.fbo);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (m.options.presentToWindow) {
      if (m.beforeWindowDraw) m.beforeWindowDraw();
      glBindFramebuffer(GL_READ_FRAMEBUFFER, m.resolved.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  m.drawn = true;
  stats_.drawCalls = total.drawCalls;
  stats_.triangles = total.triangles;
  stats_.particles = total.particles;
  stats_.glyphs = m.ui->lastGlyphs();
}

std::optional<RgbaImage> GlRenderer::lastFrame() {
  Impl& m = *impl_;
  if (!m.drawn) return std::nullopt;
  const glm::ivec2 size = m.shownSize;
  RgbaImage image(size.x, size.y);
  std::vector<std::uint8_t> rows(image.pixels.size());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m.shownFbo);
  if (m.shownFbo == 0) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  const std::size_t stride = static_cast<std::size_t>(size.x) * 4;
  for (int y = 0; y < size.y; ++y)
    std::copy_n(&rows[static_cast<std::size_t>(size.y - 1 - y) * stride], stride,
                &image.pixels[static_cast<std::size_t>(y) * stride]);
  // The picture is what the player saw: opaque, whatever alpha blending left in the buffer.
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

bool GlRenderer::screenshot(const std::filesystem::path& file, std::string* error) {
  std::optional<RgbaImage> image = lastFrame();
  if (!image) {
    if (error) *error = "no frame has been drawn yet";
    return false;
  }
  return writePng(file, *image, error);
}

}  // namespace engine::gl
