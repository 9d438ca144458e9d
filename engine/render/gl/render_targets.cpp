/*
 * Keeps the textures that pictures are drawn into, found by name, and a second set of textures
 * that holds copies of them for display. `target` makes or resizes a framebuffer and marks its
 * copy stale; `publish` then copies the stale ones, so it has to run after the drawing is done.
 * Both maps own their GL objects and the destructor frees them, which needs the GL context to be
 * current.
 */
#include "engine/render/gl/render_targets.h"

#include <stdexcept>
#include <string>

namespace engine::gl {

namespace {

// Storage for the bound texture: a single-sampled colour picture, read with bilinear filtering, clamped.
void allocateColour(glm::ivec2 size) {
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Only level 0 gets storage. GL's default minifying filter expects mipmaps, and with it the
  // texture would count as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

void Framebuffer::release() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  // The sample count tells which kind of object `colour` names, so `samples` must keep its old
  // value until this has run.
  if (colour) samples > 0 ? glDeleteRenderbuffers(1, &colour) : glDeleteTextures(1, &colour);
  if (depth) glDeleteRenderbuffers(1, &depth);
  fbo = colour = depth = 0;
  size = glm::ivec2(0);
}

void Framebuffer::resize(glm::ivec2 wanted, int wantedSamples) {
  // An unchanged target returns here without being bound; only a rebuild leaves it bound, so
  // callers can't rely on the binding.
  if (fbo && wanted == size && wantedSamples == samples) return;
  release();
  size = wanted;
  samples = wantedSamples;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  if (samples > 0) {
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  } else {
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    allocateColour(size);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
  }
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  if (samples > 0)
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, size.x, size.y);
  else
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    // Zeroes `fbo` as well, so a later call with the same size tries again instead of taking the
    // early return.
    release();
    throw std::runtime_error("framebuffer " + std::to_string(wanted.x) + " x " + std::to_string(wanted.y) +
                             " with " + std::to_string(wantedSamples) + " samples is incomplete (status " +
                             std::to_string(status) + ")");
  }
}

RenderTargets::~RenderTargets() {
  for (auto& [n, f] : targets_) f.release();
  for (auto& [n, s] : shown_)
    if (s.texture) glDeleteTextures(1, &s.texture);
}

Framebuffer& RenderTargets::target(const std::string& name, glm::ivec2 size) {
  Framebuffer& f = targets_[name];
  f.resize(size, 0);
  shown_[name].stale = true;
  return f;
}

glm::ivec2 RenderTargets::sizeOf(const std::string& name) const {
  auto it = targets_.find(name);
  return it == targets_.end() ? glm::ivec2(0) : it->second.size;
}

GLuint RenderTargets::texture(const std::string& name) const {
  auto it = targets_.find(name);
  return it == targets_.end() ? 0 : it->second.colour;
}

GLuint RenderTargets::shown(const std::string& name) const {
  auto it = shown_.find(name);
  return it == shown_.end() ? 0 : it->second.texture;
}

void RenderTargets::publish() {
  for (auto& [name, s] : shown_) {
    if (!s.stale) continue;
    // `target` fills `targets_` before `shown_`, so each name met here has a framebuffer.
    const Framebuffer& f = targets_.at(name);
    if (!s.texture) glGenTextures(1, &s.texture);
    glBindTexture(GL_TEXTURE_2D, s.texture);
    // A new entry has size zero, so its first copy also passes through here and gets storage to
    // copy into.
    if (s.size != f.size) {
      s.size = f.size;
      allocateColour(f.size);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, f.fbo);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, f.size.x, f.size.y);
    s.stale = false;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

}  // namespace engine::gl
