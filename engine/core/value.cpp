/*
 * Reads a stored argument as the kind the receiver asks for, converting between related kinds and
 * otherwise giving zero, empty text or null.
 */
#include "engine/core/value.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/scene_object.h"

namespace engine {

double Value::number() const {
  if (auto* d = std::get_if<double>(&v_)) return *d;
  // The host and scripts pass text; an operation taking a number reads a numeric text as that number.
  if (auto* s = std::get_if<std::string>(&v_)) {
    char* end = nullptr;
    double n = std::strtod(s->c_str(), &end);
    // The whole text must be one finite number: "12.5" gives 12.5, while "12px" and "inf" give 0.
    if (end != s->c_str() && *end == '\0' && std::isfinite(n)) return n;
  }
  return 0.0;
}

const std::string& Value::text() const {
  // Static because the returned reference must outlive the call.
  static const std::string empty;
  if (auto* s = std::get_if<std::string>(&v_)) return *s;
  return empty;
}

glm::vec2 Value::vec2() const {
  if (auto* v = std::get_if<glm::vec2>(&v_)) return *v;
  if (auto* v = std::get_if<glm::vec3>(&v_)) return glm::vec2(v->x, v->y);
  return glm::vec2(0.0f);
}

glm::vec3 Value::vec3() const {
  if (auto* v = std::get_if<glm::vec3>(&v_)) return *v;
  // A 2-vector lies in the z = 0 plane.
  if (auto* v = std::get_if<glm::vec2>(&v_)) return glm::vec3(v->x, v->y, 0.0f);
  return glm::vec3(0.0f);
}

SceneObject* Value::object() const {
  if (auto* r = std::get_if<Ref<SceneObject>>(&v_)) return r->get();
  return nullptr;
}

}  // namespace engine
