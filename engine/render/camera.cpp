/*
 * Checks a camera's settings before storing them and converts points between world, viewport and
 * screen. targetSize() feeds pixelRect(), which feeds aspect(), which shapes both
 * projectionMatrix() and viewportToWorldPoint(). The matrices are worked out on each call, so a
 * resized screen or a new target texture shows in the next result. Viewport coordinates are the
 * middle step: the screen conversions and the picking rays pass through them.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/math/math.h"

namespace engine {
namespace {

std::string number(float v) {
  return std::to_string(v);
}

}  // namespace

Camera* Camera::main(const World& world) {
  for (SceneObject* o : world.objects()) {
    if (o->destroyQueued() || !o->compareTag(kMainCameraTag) || !o->activeInHierarchy()) continue;
    for (const auto& c : o->components())
      if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->enabled() && !cam->destroyQueued())
        return cam;
  }
  return nullptr;
}

void Camera::setFieldOfView(float degrees) {
  // Written as a negated test so that NaN, which fails both comparisons, is refused too.
  if (!(degrees > 0.0f && degrees < 180.0f))
    throw std::invalid_argument("Camera: field of view " + number(degrees) +
                                " must lie strictly between 0 and 180");
  fieldOfView_ = degrees;
}

void Camera::setOrthographicSize(float halfHeight) {
  // Infinity passes the first test, so it needs the second.
  if (!(halfHeight > 0.0f) || !std::isfinite(halfHeight))
    throw std::invalid_argument("Camera: orthographic size " + number(halfHeight) + " must be positive");
  orthographicSize_ = halfHeight;
}

void Camera::setClipPlanes(float nearClip, float farClip) {
  // Near needs no finite check of its own: it lies below far, and far must be finite.
  if (!(nearClip > 0.0f && farClip > nearClip) || !std::isfinite(farClip))
    throw std::invalid_argument("Camera: clip planes " + number(nearClip) + ".." + number(farClip) +
                                " need 0 < near < far");
  near_ = nearClip;
  far_ = farClip;
}

bool Camera::drawsLayer(int layer) const {
  // The range test comes first because shifting a 32-bit value by a negative count or by 32 or
  // more is undefined. Layer 3 tests the mask against 8.
  return layer >= 0 && layer < 32 && (cullingMask_ & (1u << static_cast<unsigned>(layer))) != 0;
}

void Camera::setRect(const ViewportRect& r) {
  // Clips the edges, not the size: x = -0.25 with width 0.5 spans -0.25..0.25, becomes 0..0.25 and
  // is stored with width 0.25.
  const float x0 = math::clamp01(r.x), y0 = math::clamp01(r.y);
  const float x1 = math::clamp01(r.x + r.width), y1 = math::clamp01(r.y + r.height);
  if (!(x1 > x0 && y1 > y0))
    throw std::invalid_argument("Camera: viewport rect (" + number(r.x) + ", " + number(r.y) + ", " +
                                number(r.width) + ", " + number(r.height) + ") leaves nothing on the screen");
  rect_ = {x0, y0, x1 - x0, y1 - y0};
}

void Camera::setTargetTexture(std::string name, int width, int height) {
  if (name.empty())
    throw std::invalid_argument(
        "Camera: a target texture needs a name (clearTargetTexture draws to the screen)");
  if (width <= 0 || height <= 0)
    throw std::invalid_argument("Camera: target texture '" + name + "' needs a positive size, not " +
                                std::to_string(width) + " x " + std::to_string(height));
  targetTexture_ = std::move(name);
  targetTextureSize_ = {width, height};
}

void Camera::clearTargetTexture() {
  targetTexture_.clear();
  targetTextureSize_ = {0, 0};
}

glm::vec2 Camera::targetSize() const {
  if (drawsToTexture()) return glm::vec2(targetTextureSize_);
  if (const Screen* s = world().services().screen) return s->size();
  return {static_cast<float>(Screen::kDefaultWidth), static_cast<float>(Screen::kDefaultHeight)};
}

PixelRect Camera::pixelRect() const {
  const glm::vec2 size = targetSize();
  return {rect_.x * size.x, rect_.y * size.y, rect_.width * size.x, rect_.height * size.y};
}

float Camera::aspect() const {
  const PixelRect r = pixelRect();
  // A target without height would divide by zero; 1 keeps the projection finite.
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

glm::mat4 Camera::cameraToWorld() const {
  const Transform& t = transform();
  // Normalising the rotation keeps a quaternion that has drifted from unit length from adding
  // scale to the matrix.
  return glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(glm::normalize(t.rotation()));
}

glm::mat4 Camera::viewMatrix() const {
  // The inverse of a rotation and a translation, without a general inverse.
  const Transform& t = transform();
  // For a pure rotation the transpose is the inverse, which holds only because the quaternion is
  // normalised first.
  const glm::mat3 r = glm::transpose(glm::mat3_cast(glm::normalize(t.rotation())));
  glm::mat4 v(r);
  // The position has to be rotated into camera space before it is negated. An unrotated camera at
  // (0, 0, -10) gets the translation (0, 0, 10), so the world's origin lies 10 in front of it.
  v[3] = glm::vec4(-(r * t.position()), 1.0f);
  return v;
}

glm::mat4 Camera::projectionMatrix() const {
  const float a = aspect();
  if (orthographic_) {
    // The size fixes the height and the aspect widens it: size 5 at aspect 2 shows 20 by 10 world
    // units.
    const float h = orthographicSize_, w = orthographicSize_ * a;
    return glm::orthoLH_NO(-w, w, -h, h, near_, far_);
  }
  return glm::perspectiveLH_NO(glm::radians(fieldOfView_), a, near_, far_);
}

glm::mat4 Camera::glEyeFromCamera() {
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& p) const {
  const glm::vec4 c = viewMatrix() * glm::vec4(p, 1.0f);
  const glm::vec4 clip = projectionMatrix() * c;
  float w = clip.w;
  // A point in the camera's own plane has no projection; nudging w keeps the answer finite.
  if (std::abs(w) < 1e-7f) w = w < 0.0f ? -1e-7f : 1e-7f;
  // Maps -1..1 in clip space to 0..1. The z returned is the camera-space distance, not the clip
  // depth, because viewportToWorldPoint() needs that distance to undo the conversion.
  return {0.5f * (clip.x / w + 1.0f), 0.5f * (clip.y / w + 1.0f), c.z};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& p) const {
  return viewportToScreenPoint(worldToViewportPoint(p));
}

glm::vec3 Camera::viewportToWorldPoint(const glm::vec3& v) const {
  const float a = aspect();
  // In perspective the view grows with distance: at 60 degrees and z = 10 the half height is
  // tan(30°) × 10, about 5.77. At z = 0 it is zero, and every viewport point lands on the camera's
  // position.
  const float halfHeight =
      orthographic_ ? orthographicSize_ : std::tan(glm::radians(fieldOfView_) * 0.5f) * v.z;
  const glm::vec3 local((2.0f * v.x - 1.0f) * halfHeight * a, (2.0f * v.y - 1.0f) * halfHeight, v.z);
  return glm::vec3(cameraToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& s) const {
  return viewportToWorldPoint(screenToViewportPoint(s));
}

glm::vec3 Camera::screenToViewportPoint(const glm::vec3& s) const {
  const PixelRect r = pixelRect();
  // The inverse of viewportToScreenPoint(); it needs a pixel rect with a width and a height above
  // zero.
  return {(s.x - r.x) / r.width, (s.y - r.y) / r.height, s.z};
}

glm::vec3 Camera::viewportToScreenPoint(const glm::vec3& v) const {
  const PixelRect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Ray Camera::viewportPointToRay(const glm::vec2& v) const {
  const glm::vec3 onNear = viewportToWorldPoint({v, near_});
  if (orthographic_) return {onNear, transform().forward()};
  // setClipPlanes() keeps near above zero, so this difference has a length and can be normalised.
  return {onNear, glm::normalize(onNear - transform().position())};
}

Ray Camera::screenPointToRay(const glm::vec2& s) const {
  // The z passed in is unused: the ray takes its depth from the near plane.
  return viewportPointToRay(glm::vec2(screenToViewportPoint({s, 0.0f})));
}

}  // namespace engine
