/*
 * Each axis keeps one value per source, and the sum is taken on reading, so a source can change or
 * drop out without disturbing the others.
 */
#include "engine/input/virtual_axes.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/math/math.h"

namespace engine {

bool VirtualAxes::set(std::string_view axis, std::string_view source, float value) {
  if (!std::isfinite(value)) {
    log("Input: axis '" + std::string(axis) + "' refused a value that is not a number from source '" +
        std::string(source) + "'");
    return false;
  }
  value = math::clamp(value, -1.0f, 1.0f);  // one source alone never outweighs a full opposite one
  // Counted only after the check above, so a refused value leaves the revision alone, while
  // setting the same value again still counts.
  ++revision_;
  auto a = axes_.find(axis);
  if (a == axes_.end())
    a = axes_.emplace(std::string(axis), std::map<std::string, float, std::less<>>{}).first;
  auto s = a->second.find(source);
  if (s == a->second.end())
    a->second.emplace(std::string(source), value);
  else
    s->second = value;
  return true;
}

void VirtualAxes::clear(std::string_view axis, std::string_view source) {
  ++revision_;
  auto a = axes_.find(axis);
  if (a == axes_.end()) return;
  if (auto s = a->second.find(source); s != a->second.end()) a->second.erase(s);
}

float VirtualAxes::value(std::string_view axis) const {
  auto a = axes_.find(axis);
  if (a == axes_.end()) return 0.0f;
  float sum = 0.0f;
  for (const auto& [name, v] : a->second) sum += v;
  // Limited once, after the whole sum: sources of 1, 1 and -1 give 1, whereas limiting at each
  // step would give 0 and depend on the order of the names.
  return math::clamp(sum, -1.0f, 1.0f);
}

float VirtualAxes::sourceValue(std::string_view axis, std::string_view source) const {
  auto a = axes_.find(axis);
  if (a == axes_.end()) return 0.0f;
  auto s = a->second.find(source);
  return s == a->second.end() ? 0.0f : s->second;
}

}  // namespace engine
