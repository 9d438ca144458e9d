/*
 * Fits a canvas to the current screen. The scale factor is computed anew on each call; rect()
 * divides the screen size by it and applyTransform() writes it as the object's scale, so canvas
 * units times scale give pixels.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/ui/layout.h"

namespace engine {

float Canvas::scaleFactor() const {
  glm::vec2 screen = screenSize(world());
  // The divisions and logarithms below need positive sizes.
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
    return 1.0f;
  float logWidth = std::log2(screen.x / referenceResolution.x);
  float logHeight = std::log2(screen.y / referenceResolution.y);
  // A 3840x1080 screen with a 1920x1080 reference gives logs 1 and 0; at match 0.5 the blend is
  // 0.5 and the factor 2^0.5, about 1.41.
  return std::exp2(math::lerp(logWidth, logHeight, matchWidthOrHeight));
}

Rect Canvas::rect() const {
  glm::vec2 size = screenSize(world()) / scaleFactor();
  return {0.0f, 0.0f, size.x, size.y};
}

bool Canvas::isRoot() const {
  for (SceneObject* p = object().parent(); p; p = p->parent())
    if (p->getComponent<Canvas>()) return false;
  return true;
}

void Canvas::applyTransform() {
  if (!isRoot()) return;
  Transform& t = transform();
  float s = scaleFactor();
  glm::vec3 scale(s);
  if (Transform* p = t.parent()) {
    // Parents above a screen-space canvas do not move or size it.
    glm::vec3 ps = p->lossyScale();
    // Divides out the parent's scale: factor 2 under a parent scaled by 4 gives a local 0.5. A
    // zero axis cannot be divided out and takes the plain factor.
    for (int i = 0; i < 3; ++i) scale[i] = ps[i] != 0.0f ? s / ps[i] : s;
    if (t.position() != glm::vec3(0.0f)) t.setPosition(glm::vec3(0.0f));
    if (t.rotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) t.setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  } else {
    if (t.localPosition() != glm::vec3(0.0f)) t.setLocalPosition(glm::vec3(0.0f));
    if (t.localRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
      t.setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
  // Written only on a difference, so repeated layout passes leave a settled transform untouched.
  if (t.localScale() != scale) t.setLocalScale(scale);
}

void Canvas::onEnable() {
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
    log("Canvas '" + name() + "': the reference resolution must be positive; drawing at scale 1");
}

}  // namespace engine
