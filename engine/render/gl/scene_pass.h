#pragma once
// Draws what one camera sees into the bound framebuffer: its clear (sky, colour or depth), the opaque
// surfaces, the water, the boats' shadows and wakes on it, the sky with its clouds, the transparent surfaces
// back to front, then the particles as camera-facing quads.
#include <epoxy/gl.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gpu_meshes.h"
#include "engine/render/gl/gpu_textures.h"
#include "engine/render/gl/render_targets.h"
#include "engine/render/render_list.h"
#include "engine/render/water_marks.h"

namespace engine {
class ParticleSystem;
struct Material;
}  // namespace engine

namespace engine::gl {

struct DrawStats {
  std::size_t drawCalls = 0;
  std::size_t triangles = 0;
  std::size_t particles = 0;
  void add(const DrawStats& o) {
    drawCalls += o.drawCalls, triangles += o.triangles, particles += o.particles;
  }
};

class ScenePass {
 public:
  ScenePass(GpuTextures& textures, RenderTargets& targets);
  ~ScenePass();
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;

  // Lights and settings of the frame, chosen once for every camera.
  void beginFrame(const RenderList& list, float time, std::uint64_t frame);
  // `targetSize` is the pixel size of the bound framebuffer, for the camera's viewport.
  DrawStats drawCamera(const RenderCamera& camera, const RenderList& list,
                       const std::vector<const ParticleSystem*>& particles);
  void endFrame(std::uint64_t frame) { meshes_.collect(frame); }
  std::size_t meshesOnGpu() const { return meshes_.size(); }

 private:
  struct Pending {
    const RenderItem* item;
    int subMesh;
    const Material* material;
    float depth;
  };
  void clear(const RenderCamera& camera);
  void drawSky(const RenderCamera& camera);
  void drawItem(const RenderCamera& camera, const RenderItem& item, int subMesh, const Material* material,
                DrawStats& stats);
  void setLighting(GlProgram& p, const RenderCamera& camera);
  void uploadWaterMarks();
  void drawWaterMarks(const RenderCamera& camera, DrawStats& stats);
  DrawStats drawParticles(const RenderCamera& camera, const std::vector<const ParticleSystem*>& particles);

  GpuTextures& textures_;
  RenderTargets& targets_;
  GpuMeshes meshes_;
  GlProgram meshProgram_;
  GlProgram waterProgram_;
  GlProgram skyProgram_;
  GlProgram particleProgram_;
  GlProgram markProgram_;
  WaterMarks marks_;
  GLuint markVao_ = 0;
  GLuint markVbo_ = 0;
  std::size_t markCapacity_ = 0;
  GLuint emptyVao_ = 0;
  GLuint particleVao_ = 0;
  GLuint particleVbo_ = 0;
  std::size_t particleCapacity_ = 0;
  std::vector<float> particleData_;
  std::vector<Pending> opaque_;
  std::vector<Pending> transparent_;

  // The frame's lights, in the shader's layout.
  glm::vec4 lightPos_[4];
  glm::vec4 lightColor_[4];
  int lightCount_ = 0;
  glm::vec3 sunDir_{0.3f, 0.8f, -0.5f};  // toward the sun
  glm::vec3 sunColor_{1.0f};
  RenderSettings settings_;
  float time_ = 0.0f;
  std::uint64_t frame_ = 0;
};

}  // namespace engine::gl
