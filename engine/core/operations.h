/*
 * Maps operation names to handlers and turns a Value argument into the parameter type a member
 * function takes. The Entry constructors wrap member pointers of different shapes in one
 * signature, and call runs the first entry whose name matches. The table holds no component, so
 * one static table can serve all instances of a class.
 */
#pragma once
// A component's table of operations callable by name (buttons, delayed calls, the host, path movers):
//   bool receive(std::string_view op, const Value& v) override {
//     static const Operations<Boat> ops{{"Horn", &Boat::Horn}, {"SetSpeed", &Boat::SetSpeed}};
//     return ops.call(*this, op, v) || Base::receive(op, v);
//   }
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/value.h"

namespace engine {

template <class T>
class Operations {
 public:
  using Fn = std::function<void(T&, const Value&)>;

  struct Entry {
    std::string name;
    Fn fn;
    Entry(std::string n, Fn f) : name(std::move(n)), fn(std::move(f)) {}
    // C may be a base of T, because a pointer to an inherited method has the base's type. The
    // Value is ignored.
    template <class C>
    requires std::is_base_of_v<C, T> Entry(std::string n, void (C::*m)())
        : name(std::move(n)), fn([m](T& self, const Value&) { (self.*m)(); }) {}
    template <class C, class A>
    requires std::is_base_of_v<C, T> Entry(std::string n, void (C::*m)(A))
        : name(std::move(n)), fn([m](T& self, const Value& v) { (self.*m)(convert<A>(v)); }) {}
  };

  Operations(std::initializer_list<Entry> entries) : entries_(entries) {}

  // True means a handler was found, whatever it did; false lets the caller try its base class. Of
  // two entries with one name, only the first runs.
  bool call(T& self, std::string_view op, const Value& v) const {
    for (const Entry& e : entries_)
      if (e.name == op) {
        e.fn(self, v);
        return true;
      }
    return false;
  }
  bool has(std::string_view op) const {
    for (const Entry& e : entries_)
      if (e.name == op) return true;
    return false;
  }

 private:
  template <class A>
  static auto convert(const Value& v) {
    using D = std::remove_cvref_t<A>;
    // D has lost const and reference, so a const std::string& parameter takes the text branch.
    // Numbers are cast: 2.9 reaches an int parameter as 2.
    if constexpr (std::is_same_v<D, std::string>)
      return v.text();
    else if constexpr (std::is_same_v<D, bool>)
      return v.number() != 0.0;
    else if constexpr (std::is_arithmetic_v<D>)
      return static_cast<D>(v.number());
    else if constexpr (std::is_same_v<D, glm::vec2>)
      return v.vec2();
    else if constexpr (std::is_same_v<D, glm::vec3>)
      return v.vec3();
    else if constexpr (std::is_same_v<D, SceneObject*>)
      return v.object();
    else if constexpr (std::is_same_v<D, Value>)
      return v;
    else
      static_assert(sizeof(D) == 0, "unsupported operation argument type");
  }
  std::vector<Entry> entries_;
};

}  // namespace engine
