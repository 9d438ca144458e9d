/*
 * Builds the frame's list if the backend wants it, draws, then counts the frame.
 */
#include "engine/render/renderer.h"

namespace engine {

void Renderer::runStage(float gameDelta, float unscaledDelta) {
  if (wantsList()) list_.build(world_, &materials_, &source_);
  draw(list_, gameDelta, unscaledDelta);
  ++frames_;
}

// Without counting the list is never built, so these figures stay 0.
void NullRenderer::draw(const RenderList& list, float, float) {
  lastCameras_ = list.cameras().size();
  lastVisible_ = list.visibleItemCount();
  totalVisible_ += lastVisible_;
}

}  // namespace engine
