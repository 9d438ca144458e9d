/*
 * Parses JSON text and reads typed values out of it by dotted path, such as "items.0.name".
 * readValue does the walking; the typed readers call it and then check the type of what it found.
 * Failures come back as results whose text starts with the path at fault, and a value that isn't
 * there is flagged as missing, apart from one of the wrong type. The pointers returned point into
 * the caller's document, so they last only as long as it does and stays unchanged.
 */
#include "engine/net/json_reader.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::json;

std::string fail(std::string_view path, std::string_view what) {
  std::string text(path.empty() ? std::string_view("(root)") : path);
  text += ": ";
  text += what;
  return text;
}

// Digits only, so a sign or a space is refused; leading zeros pass, and "007" is 7. A number too
// large for size_t fails in from_chars.
bool parseIndex(std::string_view segment, std::size_t& index) {
  if (segment.empty()) return false;
  for (char c : segment) {
    if (c < '0' || c > '9') return false;
  }
  auto [end, ec] = std::from_chars(segment.data(), segment.data() + segment.size(), index);
  return ec == std::errc() && end == segment.data() + segment.size();
}

const char* typeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::object:
      return "object";
    case Json::value_t::array:
      return "array";
    case Json::value_t::string:
      return "string";
    case Json::value_t::boolean:
      return "bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "integer";
    case Json::value_t::number_float:
      return "number";
    default:
      return "unknown";
  }
}

// Gives texts such as "player.name: expected string, found null".
std::string expected(std::string_view path, std::string_view type, const Json& got) {
  std::string what = "expected ";
  what += type;
  what += ", found ";
  what += typeName(got);
  return fail(path, what);
}

}  // namespace

JsonResult<Json> parseJson(std::string_view text) {
  try {
    return JsonResult<Json>::success(Json::parse(text.begin(), text.end()));
  } catch (const Json::exception& e) {
    // Drop the library's "[json.exception.parse_error.101] " tag; keep the position and the reason.
    std::string_view what = e.what();
    if (!what.empty() && what.front() == '[') {
      std::size_t close = what.find("] ");
      if (close != std::string_view::npos) what.remove_prefix(close + 2);
    }
    return JsonResult<Json>::failure("not JSON: " + std::string(what));
  }
}

// Takes one segment per round and steps from the node to its child; an empty path gives the root
// itself. The node's own type decides how a segment is read: "0" is a key in an object and an
// index in an array. A key that contains a dot can't be reached.
JsonResult<const Json*> readValue(const Json& root, std::string_view path) {
  const Json* node = &root;
  if (path.empty()) return JsonResult<const Json*>::success(node);
  std::size_t start = 0;
  for (;;) {
    std::size_t dot = path.find('.', start);
    std::size_t end = dot == std::string_view::npos ? path.size() : dot;
    std::string_view segment = path.substr(start, end - start);
    // For "a.b.c" in the second round the segment is "b", the parent "a" and here "a.b". Type
    // errors name the parent, which is the value that can't be stepped into; missing ones name the
    // path up to here.
    std::string_view parentPath = path.substr(0, start == 0 ? 0 : start - 1);
    std::string_view here = path.substr(0, end);
    // Catches "a..b", ".a" and "a.", but only once the walk gets there: if "a" is absent, that is
    // reported first.
    if (segment.empty()) return JsonResult<const Json*>::failure(fail(path, "bad path"));

    if (node->is_object()) {
      auto it = node->find(segment);
      if (it == node->end()) return JsonResult<const Json*>::failure(fail(here, "missing"), true);
      node = &*it;
    } else if (node->is_array()) {
      std::size_t index = 0;
      if (!parseIndex(segment, index)) {
        // A segment that is no index means the caller took this array for an object, so it is a
        // type error and not a missing value.
        return JsonResult<const Json*>::failure(expected(parentPath, "object", *node));
      }
      if (index >= node->size()) return JsonResult<const Json*>::failure(fail(here, "missing"), true);
      node = &(*node)[index];
    } else {
      return JsonResult<const Json*>::failure(expected(parentPath, "object", *node));
    }
    if (dot == std::string_view::npos) return JsonResult<const Json*>::success(node);
    start = dot + 1;
  }
}

JsonResult<const Json*> readObject(const Json& root, std::string_view path) {
  auto found = readValue(root, path);
  if (!found) return found;
  if (!found.value()->is_object()) {
    return JsonResult<const Json*>::failure(expected(path, "object", *found.value()));
  }
  return found;
}

JsonResult<const Json*> readArray(const Json& root, std::string_view path) {
  auto found = readValue(root, path);
  if (!found) return found;
  if (!found.value()->is_array()) {
    return JsonResult<const Json*>::failure(expected(path, "array", *found.value()));
  }
  return found;
}

JsonResult<std::string> readString(const Json& root, std::string_view path) {
  auto found = readValue(root, path);
  // The result type differs, so the failure is rebuilt with its text and its missing flag. A null
  // that is present isn't missing; it fails the type check below.
  if (!found) return JsonResult<std::string>::failure(found.error(), found.missing());
  const Json& j = *found.value();
  if (!j.is_string()) return JsonResult<std::string>::failure(expected(path, "string", j));
  return JsonResult<std::string>::success(j.get_ref<const std::string&>());
}

JsonResult<std::int64_t> readInt(const Json& root, std::string_view path) {
  auto found = readValue(root, path);
  if (!found) return JsonResult<std::int64_t>::failure(found.error(), found.missing());
  const Json& j = *found.value();
  // Asked first because is_number_integer is also true for unsigned values, and one above the
  // int64 maximum, such as 9223372036854775808, would not fit the signed type.
  if (j.is_number_unsigned()) {
    auto u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return JsonResult<std::int64_t>::failure(fail(path, "out of range"));
    }
    return JsonResult<std::int64_t>::success(static_cast<std::int64_t>(u));
  }
  if (j.is_number_integer()) return JsonResult<std::int64_t>::success(j.get<std::int64_t>());
  // Numbers written with a fraction or exponent end here, even whole ones such as 2.0.
  return JsonResult<std::int64_t>::failure(expected(path, "integer", j));
}

JsonResult<double> readNumber(const Json& root, std::string_view path) {
  auto found = readValue(root, path);
  if (!found) return JsonResult<double>::failure(found.error(), found.missing());
  const Json& j = *found.value();
  // Integers pass as well; beyond 2^53 the conversion to double may round them.
  if (!j.is_number()) return JsonResult<double>::failure(expected(path, "number", j));
  return JsonResult<double>::success(j.get<double>());
}

JsonResult<bool> readBool(const Json& root, std::string_view path) {
  auto found = readValue(root, path);
  if (!found) return JsonResult<bool>::failure(found.error(), found.missing());
  const Json& j = *found.value();
  if (!j.is_boolean()) return JsonResult<bool>::failure(expected(path, "bool", j));
  return JsonResult<bool>::success(j.get<bool>());
}

}  // namespace engine
