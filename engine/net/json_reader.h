#pragma once
// Reading JSON text from outside (web replies, embedded data) into plain records. Every failure comes back
// as a result carrying an error that names the field path ("data.city: missing", "data.city: expected
// string"); no exception leaves these functions.
//
// Paths are dotted: each segment is an object key, or an index when the value it applies to is an array
// ("specialDays.3.date"). Keys that themselves contain a dot cannot be named. An empty path is the root.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

template <typename T>
class JsonResult {
 public:
  static JsonResult success(T value) { return JsonResult(std::move(value)); }
  // `missing` tells an absent field apart from a present one of the wrong type, for optional fields.
  static JsonResult failure(std::string error, bool missing = false) {
    return JsonResult(std::move(error), missing);
  }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  // True when the failure is an absent field (or an absent parent object) rather than a wrong type.
  bool missing() const { return missing_; }
  const std::string& error() const { return error_; }
  // Only valid when ok().
  const T& value() const { return *value_; }
  T valueOr(T fallback) const { return value_ ? *value_ : std::move(fallback); }

 private:
  explicit JsonResult(T value) : value_(std::move(value)) {}
  JsonResult(std::string error, bool missing) : error_(std::move(error)), missing_(missing) {}

  std::optional<T> value_;
  std::string error_;
  bool missing_ = false;
};

// Parses a whole text; malformed text, trailing garbage and invalid UTF-8 are errors ("not JSON: ...").
JsonResult<nlohmann::json> parseJson(std::string_view text);

// The value at a path, of any type. The pointer refers into `root` and lives as long as it does.
JsonResult<const nlohmann::json*> readValue(const nlohmann::json& root, std::string_view path);
JsonResult<const nlohmann::json*> readObject(const nlohmann::json& root, std::string_view path);
JsonResult<const nlohmann::json*> readArray(const nlohmann::json& root, std::string_view path);

JsonResult<std::string> readString(const nlohmann::json& root, std::string_view path);
// Whole numbers only: 3.0 and 3.5 are "expected integer"; values beyond 64 bits are "out of range".
JsonResult<std::int64_t> readInt(const nlohmann::json& root, std::string_view path);
// Any JSON number.
JsonResult<double> readNumber(const nlohmann::json& root, std::string_view path);
// true or false only; 0, 1 and "true" are "expected bool".
JsonResult<bool> readBool(const nlohmann::json& root, std::string_view path);

}  // namespace engine
