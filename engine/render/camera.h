#pragma once
// A camera: how the world is projected, where on the screen (or into which texture) it is drawn, and the
// conversions between world, viewport and screen points that game code uses for picking and HUD placement.
//
// Spaces. A camera looks along its own +z with x right and y up (the engine's left-handed axes); its view
// matrix takes world points into that camera space, ignoring the object's scale. Viewport points run 0..1
// over the camera's rect from the bottom left; screen points are pixels from the bottom left of the screen
// (or of the target texture). In both, z is the distance in front of the camera along its forward axis.
//
// For the OpenGL backend: projectionMatrix() takes camera space straight to OpenGL clip space (depth −w..w,
// near plane at −1), so gl_Position = projection × view × model needs no change. OpenGL's own eye-space
// formulas look along −z; glEyeFromCamera() (a mirror of z) converts, and
// projectionMatrix() == glPerspective(…) × glEyeFromCamera() for the usual right-handed OpenGL projection.
// With left-handed axes, front faces (see mesh.h) are clockwise in window coordinates: glFrontFace(GL_CW).
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/render/frustum.h"
#include "engine/render/ray.h"

namespace engine {

class World;

enum class CameraClear {
  Skybox,      // the sky colours of the scene's render settings
  SolidColor,  // the background colour
  DepthOnly,   // keep the colours below (a camera drawn over another)
  Nothing,
};

// Part of the screen or texture, as fractions from the bottom left.
struct ViewportRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 1.0f;
  float height = 1.0f;
};

// The same in pixels.
struct PixelRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

class Camera : public ComponentOf<Camera> {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";
  // The first camera, in creation order, that is enabled on an active object tagged "MainCamera"; null when
  // there is none. Looked up on every call, so it is right straight after a scene load.
  static Camera* main(const World& world);

  // Vertical field of view in degrees, strictly between 0 and 180.
  float fieldOfView() const { return fieldOfView_; }
  void setFieldOfView(float degrees);
  bool orthographic() const { return orthographic_; }
  void setOrthographic(bool on) { orthographic_ = on; }
  // Half the height of the orthographic view in world units; positive.
  float orthographicSize() const { return orthographicSize_; }
  void setOrthographicSize(float halfHeight);
  float nearClip() const { return near_; }
  float farClip() const { return far_; }
  // 0 < near < far; a bad pair throws std::invalid_argument and changes nothing.
  void setClipPlanes(float nearClip, float farClip);
  void setNearClip(float nearClip) { setClipPlanes(nearClip, far_); }
  void setFarClip(float farClip) { setClipPlanes(near_, farClip); }

  // Cameras draw in increasing depth; equal depths in creation order.
  float depth() const { return depth_; }
  void setDepth(float depth) { depth_ = depth; }
  CameraClear clearFlags() const { return clear_; }
  void setClearFlags(CameraClear clear) { clear_ = clear; }
  const glm::vec4& backgroundColor() const { return background_; }
  void setBackgroundColor(const glm::vec4& rgba) { background_ = rgba; }
  // Bit n set: objects on layer n are drawn. Objects on a layer outside 0..31 are never drawn.
  std::uint32_t cullingMask() const { return cullingMask_; }
  void setCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
  bool drawsLayer(int layer) const;

  const ViewportRect& rect() const { return rect_; }
  // Clipped to the unit square; throws std::invalid_argument when nothing of it is left.
  void setRect(const ViewportRect& rect);

  // A named texture to draw into instead of the screen (the minimap's); the backend creates it at that size.
  const std::string& targetTexture() const { return targetTexture_; }
  glm::ivec2 targetTextureSize() const { return targetTextureSize_; }
  // Throws std::invalid_argument for a name without a positive size.
  void setTargetTexture(std::string name, int width, int height);
  void clearTargetTexture();
  bool drawsToTexture() const { return !targetTexture_.empty(); }

  // Pixels of what it draws into: its target texture, or the screen (engine::Screen; its default size when
  // the world has no screen service).
  glm::vec2 targetSize() const;
  PixelRect pixelRect() const;
  float aspect() const;

  glm::mat4 cameraToWorld() const;
  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix() const;
  glm::mat4 worldToClip() const { return projectionMatrix() * viewMatrix(); }
  Frustum frustum() const { return Frustum::fromMatrix(worldToClip()); }
  static glm::mat4 glEyeFromCamera();

  // Points behind the camera get a negative z (their x and y are then mirrored, as a projection does).
  glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
  // z is the distance in front of the camera.
  glm::vec3 viewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 screenToViewportPoint(const glm::vec3& screen) const;
  glm::vec3 viewportToScreenPoint(const glm::vec3& viewport) const;
  // From the near plane, through the point, away from the camera (parallel to forward when orthographic).
  Ray viewportPointToRay(const glm::vec2& viewport) const;
  Ray screenPointToRay(const glm::vec2& screen) const;

 private:
  float fieldOfView_ = 60.0f;
  bool orthographic_ = false;
  float orthographicSize_ = 5.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  float depth_ = 0.0f;
  CameraClear clear_ = CameraClear::Skybox;
  glm::vec4 background_{0.19f, 0.30f, 0.47f, 1.0f};
  std::uint32_t cullingMask_ = 0xffffffffu;
  ViewportRect rect_;
  std::string targetTexture_;
  glm::ivec2 targetTextureSize_{0, 0};
};

}  // namespace engine
