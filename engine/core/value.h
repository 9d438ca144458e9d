#pragma once
// The one argument a message by name may carry: nothing, a number, a text, a 2- or 3-vector or an object.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <variant>

#include "engine/core/ref.h"

namespace engine {

class Value {
 public:
  Value() = default;
  Value(double n) : v_(n) {}
  Value(float n) : v_(static_cast<double>(n)) {}
  Value(int n) : v_(static_cast<double>(n)) {}
  Value(bool b) : v_(b ? 1.0 : 0.0) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(glm::vec2 v) : v_(v) {}
  Value(glm::vec3 v) : v_(v) {}
  Value(SceneObject* o) : v_(Ref<SceneObject>(o)) {}
  Value(Ref<SceneObject> o) : v_(std::move(o)) {}

  bool isEmpty() const { return std::holds_alternative<std::monostate>(v_); }
  bool isNumber() const { return std::holds_alternative<double>(v_); }
  bool isText() const { return std::holds_alternative<std::string>(v_); }
  bool isVec2() const { return std::holds_alternative<glm::vec2>(v_); }
  bool isVec3() const { return std::holds_alternative<glm::vec3>(v_); }
  bool isObject() const { return std::holds_alternative<Ref<SceneObject>>(v_); }

  // Each accessor gives a neutral value when the kind differs.
  double number() const;
  const std::string& text() const;
  glm::vec2 vec2() const;
  glm::vec3 vec3() const;
  SceneObject* object() const;

 private:
  std::variant<std::monostate, double, std::string, glm::vec2, glm::vec3, Ref<SceneObject>> v_;
};

}  // namespace engine
