#pragma once
// The drawing stage of the frame. A renderer owns the material library, builds the frame's render list and
// hands it to its backend: the OpenGL one in a window, the null one headless. The engine's owner sets it as
// World::services().renderer and World::stages().drawing.
#include <cstdint>

#include "engine/core/services.h"
#include "engine/render/material.h"
#include "engine/render/render_list.h"

namespace engine {

class World;

class Renderer : public FrameStage {
 public:
  explicit Renderer(World& world) : world_(world) {}
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  MaterialLibrary& materials() { return materials_; }
  const MaterialLibrary& materials() const { return materials_; }
  // The list of the last frame drawn.
  const RenderList& renderList() const { return list_; }
  std::uint64_t framesDrawn() const { return frames_; }
  // See RenderList::DrawMatrixSource; an empty one draws every object at its transform.
  void setDrawMatrixSource(RenderList::DrawMatrixSource source) { source_ = std::move(source); }

  void runStage(float gameDelta, float unscaledDelta) final;

 protected:
  virtual void draw(const RenderList& list, float gameDelta, float unscaledDelta) = 0;
  // Whether this frame's list is wanted; without it the list stays as it was and draw() gets that.
  virtual bool wantsList() const { return true; }
  World& world() const { return world_; }

 private:
  World& world_;
  MaterialLibrary materials_;
  RenderList list_;
  RenderList::DrawMatrixSource source_;
  std::uint64_t frames_ = 0;
};

// Draws nothing. Counting, it builds each frame's render list as a real backend would and counts what that
// would draw (for tests of the list and the drawing stage); not counting — headless runs — a frame spends
// nothing on drawing.
class NullRenderer : public Renderer {
 public:
  explicit NullRenderer(World& world, bool counting = false) : Renderer(world), counting_(counting) {}

  std::size_t lastVisibleRenderers() const { return lastVisible_; }
  std::size_t lastCameras() const { return lastCameras_; }
  std::uint64_t totalVisibleRenderers() const { return totalVisible_; }

 protected:
  void draw(const RenderList& list, float gameDelta, float unscaledDelta) override;
  bool wantsList() const override { return counting_; }

 private:
  bool counting_;
  std::size_t lastVisible_ = 0;
  std::size_t lastCameras_ = 0;
  std::uint64_t totalVisible_ = 0;
};

}  // namespace engine
