#pragma once
// The OpenGL 3.3 core backend of the renderer: every frame it draws the cameras in depth order (those with a
// target texture into that texture), then the UI canvases on top. Without multisampling the cameras draw into
// a view of their own that is stretched straight into the window's back buffer, under the HUD; multisampled,
// the frame is drawn, resolved and copied to the window. screenshot() reads the last frame from where it was
// composed: the window's back buffer stays good until the window swaps, so whoever drives the window swaps
// the last frame only when the next one first draws into the window (setBeforeWindowDraw), not right after
// it: the next frame's passes before that are queued while a software renderer still finishes the last.
// The HUD shows copies of the cameras' textures, made once the cameras are drawn (RenderTargets::publish).
//
// Needs a current OpenGL 3.3 core context (the window's) for its whole life, on the thread that draws.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/gl/rgba_image.h"
#include "engine/render/renderer.h"

namespace engine::gl {

struct GlRendererOptions {
  std::string fontFile;  // the `fontFile` setting; empty: the CJK font fontconfig finds
  // Multisampling of the frame; 0 is off. Negative: 4 on a graphics card, off on a software renderer, where
  // it would halve the frame rate.
  int samples = -1;
  // The 3D view's resolution as a share of the window's, per axis, clamped to 0.25 … 1; the HUD is always
  // drawn at the window's. 0: 1 on a graphics card, 0.5 on a software renderer, where every pixel's shading
  // is paid on the CPU. With multisampling the view is always drawn at full resolution.
  float renderScale = 0.0f;
  // Without multisampling, the 3D view's edges are smoothed by a cheap pass over the view before it is
  // stretched into the window.
  bool smoothEdges = true;
  bool presentToWindow = true;  // compose each frame in the window; else in a framebuffer of its own
};

struct FrameStats {
  std::size_t cameras = 0;
  std::size_t drawCalls = 0;
  std::size_t triangles = 0;
  std::size_t particles = 0;
  std::size_t glyphs = 0;
};

class GlRenderer : public Renderer {
 public:
  // Throws std::runtime_error naming what the context lacks (a shader that does not compile, a framebuffer
  // the driver refuses). A missing font is not fatal: texts are then not drawn, and the log says why.
  GlRenderer(World& world, GlRendererOptions options = {});
  ~GlRenderer() override;

  // Writes the last frame drawn as a PNG; false with the reason (nothing drawn yet, the file not writable).
  bool screenshot(const std::filesystem::path& file, std::string* error = nullptr);
  // The last frame's pixels, top row first; nullopt before the first frame.
  std::optional<RgbaImage> lastFrame();

  // Called in each frame just before it first writes into the window's back buffer, where the last frame
  // still is: the window shows the last frame there. Empty: nothing is called.
  void setBeforeWindowDraw(std::function<void()> f);

  const FrameStats& lastStats() const { return stats_; }
  // The driver's own name (GL_RENDERER), as the log and the benchmark report it.
  const std::string& driver() const { return driver_; }
  bool hasFont() const;

 protected:
  void draw(const RenderList& list, float gameDelta, float unscaledDelta) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  FrameStats stats_;
  std::string driver_;
};

}  // namespace engine::gl
