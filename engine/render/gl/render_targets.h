#pragma once
// Framebuffers the renderer draws into: the frame itself (copied to the window at the end, read back for
// screenshots; optionally multisampled and resolved), and the named textures that cameras draw into for the
// UI to show (the minimap).
#include <epoxy/gl.h>

#include <glm/vec2.hpp>
#include <string>
#include <unordered_map>

namespace engine::gl {

struct Framebuffer {
  GLuint fbo = 0;
  GLuint colour = 0;  // a texture (single-sampled) or a renderbuffer (multisampled)
  GLuint depth = 0;   // renderbuffer
  glm::ivec2 size{0};
  int samples = 0;

  // (Re)creates it at that size; throws std::runtime_error when the driver refuses the combination.
  void resize(glm::ivec2 size, int samples);
  void release();
};

class RenderTargets {
 public:
  RenderTargets() = default;
  ~RenderTargets();
  RenderTargets(const RenderTargets&) = delete;
  RenderTargets& operator=(const RenderTargets&) = delete;

  // The named texture target at that size, created or resized as needed.
  Framebuffer& target(const std::string& name, glm::ivec2 size);
  // The colour texture of a target drawn at least once, or 0.
  GLuint texture(const std::string& name) const;
  // A copy of that texture as of the last `publish`, or 0: what the HUD shows. A software renderer makes a
  // draw that reads a camera's own target wait until everything queued before it is rasterised; a plain
  // texture filled by a copy it reads without waiting.
  GLuint shown(const std::string& name) const;
  // Copies each target drawn into since the last call into its shown texture (made or resized as needed).
  // Leaves the read framebuffer unbound.
  void publish();
  bool has(const std::string& name) const { return targets_.count(name) != 0; }
  // The size of a target made before; zero for one never made.
  glm::ivec2 sizeOf(const std::string& name) const;

 private:
  struct Shown {
    GLuint texture = 0;
    glm::ivec2 size{0};
    bool stale = true;
  };
  std::unordered_map<std::string, Framebuffer> targets_;
  std::unordered_map<std::string, Shown> shown_;
};

}  // namespace engine::gl
