/*
 * Turns a frame's list of items into GL draw calls, one camera at a time. `beginFrame` must come
 * first: it stores the settings, lights, time and water marks that each camera's draws then read.
 * `drawCamera` sorts the visible sub-meshes into an opaque and a transparent queue and draws
 * opaque surfaces, marks, sky, transparent surfaces and particles in that order, because the later
 * passes test against the depth the opaque ones wrote. The passes share GL state, so each sets the
 * blending and culling it needs, and those that turn depth writes off are followed by turning them
 * on again.
 */
#include "engine/render/gl/scene_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/anim/particle_system.h"
#include "engine/core/scene_object.h"
#include "engine/render/gl/shader_sources.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace engine::gl {
namespace {

// Drawn for a sub-mesh whose material is missing, so the gap is seen and fixed rather than hidden.
const Material& errorMaterial() {
  // Built on the first call and kept until the program ends, so the draw queues can hold its
  // address.
  static const Material m = [] {
    Material e;
    e.name = "missing material";
    e.baseColor = {1.0f, 0.0f, 1.0f, 1.0f};
    e.shading = Shading::Unlit;
    return e;
  }();
  return m;
}

// A soft sun for a scene that has no light at all: ambient alone would flatten every shape.
constexpr glm::vec3 kDefaultSunToward{0.35f, 0.82f, -0.45f};

// The first three columns are the transformed axes, so their lengths are the scales. A particle
// has a single size, so the largest wins: scales of 1, 2 and 3 give 3.
float maxScale(const glm::mat4& m) {
  return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

// The glint's light: the sun's side of the sky, but mirrored into the half the camera looks at when the sun
// is behind it, and no higher than 12 degrees, so the sea sparkles toward the horizon from every heading. The
// lighting itself stays the sun's.
glm::vec3 glintDirection(glm::vec3 sunToward, const glm::mat4& view) {
  const glm::vec3 forward = glm::vec3(glm::inverse(view)[2]);  // cameras look along their own +z
  glm::vec2 flat(sunToward.x, sunToward.z);
  glm::vec2 ahead(forward.x, forward.z);
  // A camera looking straight up or down has no heading to mirror about.
  if (glm::length(ahead) < 1e-4f) return sunToward;
  ahead = glm::normalize(ahead);
  // Only a negative dot product, a sun behind the camera, changes anything. With `ahead` (0, 1)
  // and `flat` (0.3, -0.6) the dot is -0.6, so 1.2 times `ahead` is added and `flat` becomes (0.3,
  // 0.6).
  flat -= 2.0f * std::min(glm::dot(flat, ahead), 0.0f) * ahead;
  // A sun right overhead has no horizontal direction, and normalising a zero vector would give
  // NaN.
  if (glm::length(flat) < 1e-4f) flat = ahead;
  // The angle is capped at 12 degrees here and raised to at least 0.05 radians, about 3 degrees,
  // below, so a sun under the horizon still gives a glint from just above it.
  const float elevation = std::min(std::asin(std::clamp(sunToward.y, -1.0f, 1.0f)), glm::radians(12.0f));
  const glm::vec2 h = glm::normalize(flat) * std::cos(std::max(elevation, 0.05f));
  return glm::normalize(glm::vec3(h.x, std::sin(std::max(elevation, 0.05f)), h.y));
}

}  // namespace

// Compiles the programs and records the vertex layouts, so a GL context must be current. A vertex
// array remembers the buffer bound at each `glVertexAttribPointer` call, which is why the buffer
// is bound before its attributes are described.
ScenePass::ScenePass(GpuTextures& textures, RenderTargets& targets)
    : textures_(textures),
      targets_(targets),
      meshProgram_("mesh", shaders::kMeshVertex, shaders::kMeshFragment),
      waterProgram_("water", shaders::kWaterVertex, shaders::kWaterFragment),
      skyProgram_("sky", shaders::kSkyVertex, shaders::kSkyFragment),
      particleProgram_("particles", shaders::kParticleVertex, shaders::kParticleFragment),
      markProgram_("water marks", shaders::kWaterMarkVertex, shaders::kWaterMarkFragment) {
  // The sky draws three vertices with no attributes, but a core profile still demands a bound
  // vertex array.
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleVbo_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  // Ten floats make 40 bytes, with the attributes at byte offsets 0, 12, 20 and 24.
  // `drawParticles` must append its floats in this same order.
  const GLsizei stride = 10 * sizeof(float);  // centre 3, corner 2, size 1, colour 4
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glGenVertexArrays(1, &markVao_);
  glGenBuffers(1, &markVbo_);
  glBindVertexArray(markVao_);
  glBindBuffer(GL_ARRAY_BUFFER, markVbo_);
  const GLsizei markStride = sizeof(WaterMarkVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, markStride,
                        reinterpret_cast<void*>(offsetof(WaterMarkVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, markStride,
                        reinterpret_cast<void*>(offsetof(WaterMarkVertex, mark)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, markStride,
                        reinterpret_cast<void*>(offsetof(WaterMarkVertex, kind)));
  // Unbound so that later attribute calls can't alter the mark layout by accident.
  glBindVertexArray(0);
}

ScenePass::~ScenePass() {
  glDeleteBuffers(1, &markVbo_);
  glDeleteVertexArrays(1, &markVao_);
  glDeleteBuffers(1, &particleVbo_);
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteVertexArrays(1, &emptyVao_);
}

// Gathers what stays the same for every camera of the frame. The marks are updated before they are
// uploaded, so the buffer holds this frame's vertices once for all cameras.
void ScenePass::beginFrame(const RenderList& list, float time, std::uint64_t frame) {
  settings_ = list.settings();
  time_ = time;
  frame_ = frame;
  marks_.update(list, time);
  uploadWaterMarks();
  lightCount_ = 0;
  bool sunFound = false;
  // Directional lights first (the sun), then point lights, four at most.
  for (int pass = 0; pass < 2; ++pass)
    for (const RenderLight& l : list.lights()) {
      const bool directional = l.light->type() == LightType::Directional;
      // The first pass takes directional lights and the second the rest, until four slots are
      // filled. Three directional and three point lights give three directional and one point
      // light.
      if ((pass == 0) != directional || lightCount_ == 4) continue;
      const glm::vec3 colour = l.light->color() * l.light->intensity();
      if (directional) {
        // `direction` is the way the light travels; the shaders get the way back toward it. The
        // fourth component tells the kinds apart: 0 for a direction, 1 for a position.
        glm::vec3 toward = -glm::normalize(l.direction);
        lightPos_[lightCount_] = glm::vec4(toward, 0.0f);
        // The first directional light in the list becomes the sun that the sky and the water use;
        // later ones only light surfaces.
        if (!sunFound) sunDir_ = toward, sunColor_ = colour, sunFound = true;
      } else {
        lightPos_[lightCount_] = glm::vec4(l.position, 1.0f);
      }
      lightColor_[lightCount_] = glm::vec4(colour, l.light->range());
      ++lightCount_;
    }
  if (list.lights().empty()) {
    // The constant is not exactly of unit length, so it is normalised before use.
    sunDir_ = glm::normalize(kDefaultSunToward);
    sunColor_ = glm::vec3(0.95f, 0.92f, 0.85f);
    lightPos_[0] = glm::vec4(sunDir_, 0.0f);
    lightColor_[0] = glm::vec4(sunColor_, 1.0f);
    lightCount_ = 1;
  } else if (!sunFound) {
    // Point lights alone keep the scene as lit by them: the sun gets a usable direction but a
    // black colour, and it takes no light slot.
    sunDir_ = glm::normalize(kDefaultSunToward);
    sunColor_ = glm::vec3(0.0f);
  }
}

// All four slots are uploaded each time; those from `uLightCount` on may hold values of an earlier
// frame. The camera's position is the translation column of the inverse view matrix.
void ScenePass::setLighting(GlProgram& p, const RenderCamera& camera) {
  p.setArray("uLightPos", lightPos_, 4);
  p.setArray("uLightColor", lightColor_, 4);
  p.set("uLightCount", lightCount_);
  p.set("uAmbient", settings_.ambientColor);
  p.set("uCameraPos", glm::vec3(glm::inverse(camera.view)[3]));
  p.set("uFog", settings_.fog ? 1 : 0);
  p.set("uFogColor", settings_.fogColor);
  p.set("uFogDensity", settings_.fogDensity);
}

void ScenePass::clear(const RenderCamera& camera) {
  const Camera& c = *camera.camera;
  // `glClear` obeys the depth mask, so with writes off the old depth would survive.
  glDepthMask(GL_TRUE);
  switch (c.clearFlags()) {
    case CameraClear::Skybox:  // the sky is drawn after the opaque surfaces, only where none is
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::SolidColor: {
      const glm::vec4& bg = c.backgroundColor();
      // The alpha written is 1 whatever the background colour's own alpha is.
      glClearColor(bg.x, bg.y, bg.z, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    // Keeps the colours already there, so this camera draws on top of an earlier one's picture.
    case CameraClear::DepthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    // Depth stays too, so surfaces drawn earlier can still hide this camera's.
    case CameraClear::Nothing:
      break;
  }
}

// Draws one triangle over the whole view, and needs the opaque depth in place. The time is wrapped
// to keep the drift's precision; at the wrap it drops by 40 and 15, whole numbers that an offset
// into a repeating texture doesn't show.
void ScenePass::drawSky(const RenderCamera& camera) {
  // At the far plane with the depth test on: it shades only the pixels no surface covers.
  glEnable(GL_DEPTH_TEST);
  // Cleared depth is 1, the same as the far plane, so a plain less-than test would reject the sky
  // everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  skyProgram_.use();
  skyProgram_.set("uInverseViewProjection", glm::inverse(camera.worldToClip));
  skyProgram_.set("uTop", settings_.skyTopColor);
  skyProgram_.set("uHorizon", settings_.skyHorizonColor);
  skyProgram_.set("uGround", settings_.skyGroundColor);
  skyProgram_.set("uSunDir", sunDir_);
  skyProgram_.set("uSunColor", sunColor_);
  skyProgram_.set("uFog", settings_.fog ? 1 : 0);
  skyProgram_.set("uFogColor", settings_.fogColor);
  glActiveTexture(GL_TEXTURE0);
  const GLuint clouds = textures_.surface("clouds");
  glBindTexture(GL_TEXTURE_2D, clouds ? clouds : textures_.white());
  skyProgram_.set("uClouds", 0);
  // The clouds drift slowly with the wind, on game time.
  skyProgram_.set("uCloudDrift", glm::vec2(0.004f, 0.0015f) * std::fmod(time_, 10000.0f));
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

void ScenePass::drawItem(const RenderCamera& camera, const RenderItem& item, int subMesh, const Material* m,
                         DrawStats& stats) {
  const GpuMesh& g = meshes_.bind(*item.mesh, frame_);
  // A mesh may have fewer sub-meshes than its renderer has materials; the surplus draws nothing
  // and isn't counted.
  if (static_cast<std::size_t>(subMesh) >= g.indexCount.size() || g.indexCount[subMesh] == 0) return;
  const bool water = m->shading == Shading::Water;
  GlProgram& p = water ? waterProgram_ : meshProgram_;
  p.use();
  setLighting(p, camera);
  p.set("uViewProjection", camera.worldToClip);
  p.set("uModel", item.localToWorld);
  p.set("uBaseColor", m->baseColor);
  p.set("uEmission", m->emission);
  if (water) {
    p.set("uTime", time_);
    p.set("uCell", waterGridCell(*item.mesh, item.localToWorld));
    p.set("uSkyColor", glm::mix(settings_.skyHorizonColor, settings_.skyTopColor, 0.35f));
    p.set("uSunDir", sunDir_);
    p.set("uSunColor", sunColor_);
    p.set("uGlintDir", glintDirection(sunDir_, camera.view));
  } else {
    // The inverse transpose keeps normals at right angles to surfaces under uneven scaling. A
    // scale of (2, 1, 1) gives (0.5, 1, 1) here.
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.localToWorld)));
    p.set("uNormalMatrix", normal);
    p.set("uUvScale", m->textureScale);
    p.set("uUnlit", m->shading == Shading::Lit ? 0 : 1);
    GLuint tex = 0;
    if (!m->textureName.empty()) {
      // A render target wins over a surface picture of the same name, which lets a material show
      // what a camera drew. If neither exists, white is bound so that the sampler still has a
      // valid texture.
      tex = targets_.texture(m->textureName);
      if (!tex) tex = textures_.surface(m->textureName);
    }
    p.set("uHasTexture", tex ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex ? tex : textures_.white());
    p.set("uTexture", 0);
  }
  // A mirroring matrix turns the winding over; the front faces stay the ones that face out.
  const bool mirrored = glm::determinant(glm::mat3(item.localToWorld)) < 0.0f;
  // A scale of (-1, 1, 1) has determinant -1, so its front faces arrive counter-clockwise. The
  // setting persists, so it is chosen anew for each draw.
  glFrontFace(mirrored ? GL_CCW : GL_CW);
  if (m->doubleSided)
    glDisable(GL_CULL_FACE);
  else
    glEnable(GL_CULL_FACE);
  // With a bound index buffer the pointer argument is a byte offset, hence the multiplication by
  // the index size.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(g.indexCount[subMesh]), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(g.firstIndex[subMesh] * sizeof(std::uint32_t)));
  ++stats.drawCalls;
  stats.triangles += g.indexCount[subMesh] / 3;
}

// Draws one camera into the framebuffer the caller has bound. The queues hold pointers into
// `list`, so the list must not change during the call.
DrawStats ScenePass::drawCamera(const RenderCamera& camera, const RenderList& list,
                                const std::vector<const ParticleSystem*>& particles) {
  DrawStats stats;
  const PixelRect& r = camera.pixelRect;
  const GLint x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
  const GLsizei w = static_cast<GLsizei>(std::lround(r.width)),
                h = static_cast<GLsizei>(std::lround(r.height));
  // An empty rectangle leaves before any GL state is touched.
  if (w <= 0 || h <= 0) return stats;
  glViewport(x, y, w, h);
  // `glClear` ignores the viewport but obeys the scissor, so without it one camera's clear would
  // wipe the whole framebuffer.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  clear(camera);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glCullFace(GL_BACK);

  transparent_.clear();
  opaque_.clear();
  const glm::vec3 eye = glm::vec3(glm::inverse(camera.view)[3]);
  for (const RenderItem& item : list.items()) {
    if (!RenderList::visible(camera, item)) continue;
    auto mats = list.materialsOf(item);
    const glm::vec3 c = (item.worldBounds.min + item.worldBounds.max) * 0.5f;
    // The squared distance to the centre of the bounds sorts the same as the true one and saves a
    // square root.
    const float distance = glm::dot(c - eye, c - eye);
    for (std::size_t i = 0; i < mats.size(); ++i) {
      const Material* m = mats[i] ? mats[i] : &errorMaterial();
      if (m->transparent()) {
        float order = static_cast<float>(item.renderer->sortingOrder());
        // The sort below puts large keys first, so a higher sorting order lowers the key. Order 0
        // at squared distance 100 gives 100, order 1 at 400 about -1e9, so the order 1 surface is
        // drawn later, on top.
        transparent_.push_back({&item, static_cast<int>(i), m, distance - order * 1e9f});
      } else {
        // Near to far, the water after everything it surrounds, so hidden pixels are rejected before shading.
        opaque_.push_back({&item, static_cast<int>(i), m, m->shading == Shading::Water ? 1e30f : distance});
      }
    }
  }
  // Being stable, the sort keeps list order among equal keys: the sub-meshes of one item, or
  // several water surfaces at 1e30.
  std::stable_sort(opaque_.begin(), opaque_.end(),
                   [](const Pending& a, const Pending& b) { return a.depth < b.depth; });
  for (const Pending& o : opaque_) drawItem(camera, *o.item, o.subMesh, o.material, stats);
  // The marks blend over the water's colour, so the opaque queue must be finished by now.
  drawWaterMarks(camera, stats);
  if (camera.camera->clearFlags() == CameraClear::Skybox) drawSky(camera);

  // Transparent surfaces: lower sorting order first, then far to near.
  std::stable_sort(transparent_.begin(), transparent_.end(),
                   [](const Pending& a, const Pending& b) { return a.depth > b.depth; });
  glEnable(GL_BLEND);
  // Transparent surfaces are hidden by opaque ones but must not hide each other. This has to
  // follow the marks and the sky, which both turn depth writes back on.
  glDepthMask(GL_FALSE);
  for (const Pending& t : transparent_) {
    if (t.material->transparency == Transparency::Additive)
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawItem(camera, *t.item, t.subMesh, t.material, stats);
  }
  stats.add(drawParticles(camera, particles));
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // The last item drawn may have been a mirrored one.
  glFrontFace(GL_CW);
  glDisable(GL_SCISSOR_TEST);
  return stats;
}

void ScenePass::uploadWaterMarks() {
  const auto& v = marks_.vertices();
  if (v.empty()) return;
  glBindVertexArray(markVao_);
  glBindBuffer(GL_ARRAY_BUFFER, markVbo_);
  const std::size_t bytes = v.size() * sizeof(WaterMarkVertex);
  // Growing to at least double keeps reallocations rare: a capacity of 1000 bytes with 1100 needed
  // becomes 2000. New storage drops the old contents, which the upload below replaces anyway, and
  // the vertex array stays valid because the buffer's name is unchanged.
  if (bytes > markCapacity_) {
    markCapacity_ = std::max(bytes, markCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(markCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), v.data());
  glBindVertexArray(0);
}

// Uses the vertices `beginFrame` uploaded, so the count drawn matches the buffer as long as
// `marks_` isn't updated in between.
void ScenePass::drawWaterMarks(const RenderCamera& camera, DrawStats& stats) {
  const auto& v = marks_.vertices();
  if (v.empty()) return;
  markProgram_.use();
  markProgram_.set("uViewProjection", camera.worldToClip);
  markProgram_.set("uTime", time_);
  markProgram_.set("uCell", marks_.waterCell());
  markProgram_.set("uCameraPos", glm::vec3(glm::inverse(camera.view)[3]));
  markProgram_.set("uFog", settings_.fog ? 1 : 0);
  markProgram_.set("uFogDensity", settings_.fogDensity);
  glEnable(GL_BLEND);
  // The source colour is added unscaled, so it has to arrive already multiplied by its alpha.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(markVao_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  ++stats.drawCalls;
  stats.triangles += v.size() / 3;
}

// Rebuilds one vertex buffer for all systems this camera shows and draws it in a single call. The
// particles are not sorted; they go in system by system.
DrawStats ScenePass::drawParticles(const RenderCamera& camera,
                                   const std::vector<const ParticleSystem*>& systems) {
  DrawStats stats;
  particleData_.clear();
  static constexpr float kCorners[6][2] = {{-1, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}};
  for (const ParticleSystem* ps : systems) {
    if (!camera.camera->drawsLayer(ps->object().layer())) continue;
    const bool local = ps->simulationSpace == SimulationSpace::Local;
    const glm::mat4 toWorld = ps->transform().localToWorld();
    // Local particles follow their object, so position and size both take its transform;
    // world-space ones are used as they are.
    const float scale = local ? maxScale(toWorld) : 1.0f;
    for (const Particle& p : ps->particles()) {
      glm::vec3 c = local ? glm::vec3(toWorld * glm::vec4(p.position, 1.0f)) : p.position;
      glm::vec4 colour = ps->colorOf(p);
      if (colour.w <= 0.0f || p.size <= 0.0f) continue;
      // Two triangles need six vertices. The centre is the same in each and only the corner
      // differs, so the quad can be turned to the camera on the GPU.
      for (const auto& k : kCorners) {
        particleData_.insert(particleData_.end(), {c.x, c.y, c.z, k[0], k[1], p.size * scale, colour.x,
                                                   colour.y, colour.z, colour.w});
      }
      ++stats.particles;
    }
  }
  // Nothing to show means no upload and no empty draw call.
  if (stats.particles == 0) return stats;
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  const std::size_t bytes = particleData_.size() * sizeof(float);
  if (bytes > particleCapacity_) {
    particleCapacity_ = std::max(bytes, particleCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), particleData_.data());
  particleProgram_.use();
  particleProgram_.set("uViewProjection", camera.worldToClip);
  // The camera's right and up in the world: the rows of the view rotation.
  particleProgram_.set("uRight", glm::vec3(camera.view[0][0], camera.view[1][0], camera.view[2][0]));
  // glm indexes by column first, so taking element 1 of each column reads the second row.
  particleProgram_.set("uUp", glm::vec3(camera.view[0][1], camera.view[1][1], camera.view[2][1]));
  particleProgram_.set("uCameraPos", glm::vec3(glm::inverse(camera.view)[3]));
  particleProgram_.set("uFog", settings_.fog ? 1 : 0);
  particleProgram_.set("uFogColor", settings_.fogColor);
  particleProgram_.set("uFogDensity", settings_.fogDensity);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(stats.particles * 6));
  ++stats.drawCalls;
  stats.triangles += stats.particles * 2;
  return stats;
}

}  // namespace engine::gl
