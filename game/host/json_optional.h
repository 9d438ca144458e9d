#pragma once
// Optional fields of the records read from JSON: an absent field keeps the record's default, a field of
// the wrong type is a failure the caller reports.
#include <cstdint>
#include <limits>
#include <string>

#include "engine/net/json_reader.h"

namespace trawler {

template <class T>
bool readOptional(const engine::JsonResult<T>& r, T& out, std::string& error) {
  if (r.ok()) {
    out = r.value();
    return true;
  }
  if (r.missing()) return true;
  error = r.error();
  return false;
}

// A 32-bit integer field; `path` names it in the error when the value does not fit.
inline bool readOptional(const engine::JsonResult<std::int64_t>& r, const std::string& path,
                         std::int32_t& out, std::string& error) {
  std::int64_t wide = out;
  if (!readOptional(r, wide, error)) return false;
  if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max()) {
    error = path + ": out of range";
    return false;
  }
  out = static_cast<std::int32_t>(wide);
  return true;
}

}  // namespace trawler
