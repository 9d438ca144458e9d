/*
 * Turns the paths and movers lists of a level's JSON into TrafficData, or into one message that
 * names the offending field. Field wraps a JSON value with its path, such as movers[1].speed, and
 * its readers check type and range before converting. readPath, readMessage and readMover first
 * refuse unknown keys, then read required fields with at and the rest with optional, leaving
 * defaults where a key is absent. The first problem throws FieldError, which readTraffic catches,
 * so callers get the whole data or none. Paths are read before movers because movers are checked
 * against them.
 */
#include "game/paths/path_json.h"

#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace trawler {
namespace {

using nlohmann::json;

// A type of its own, so that readTraffic turns just these failures into an error text; other
// exceptions pass through.
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Marked noreturn because functions such as oneOf end in a call to it without returning a value.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw FieldError(where + ": " + what);
}

// One JSON value with the path of field names that leads to it, for the messages.
class Field {
 public:
  // Keeps a reference to the JSON value, which must therefore outlive the Field and the ones
  // derived from it.
  Field(const json& j, std::string path) : j_(j), path_(std::move(path)) {}

  const std::string& path() const { return path_; }
  const json& raw() const { return j_; }
  // False for anything but an object, so at reports the key as missing there. A key whose value is
  // null counts as present and then fails in the typed reader.
  bool has(const char* key) const { return j_.is_object() && j_.contains(key); }
  Field at(const char* key) const {
    if (!has(key)) fail(path_ + "." + key, "missing");
    return Field(j_.at(key), path_ + "." + key);
  }
  std::optional<Field> optional(const char* key) const {
    if (!has(key)) return std::nullopt;
    return Field(j_.at(key), path_ + "." + key);
  }
  // Catches misspelt keys, which optional would otherwise pass over in silence: a first path with
  // "clsoed" gives "paths[0].clsoed: unknown field". It also establishes that the value is an
  // object.
  void onlyKeys(std::initializer_list<const char*> keys) const {
    if (!j_.is_object()) fail(path_, "expected an object");
    for (const auto& [k, v] : j_.items()) {
      bool known = false;
      for (const char* want : keys) known = known || k == want;
      if (!known) fail(path_ + "." + k, "unknown field");
    }
  }
  // For keys that onlyKeys lets through because another mover kind uses them.
  void notFor(std::initializer_list<const char*> keys, const std::string& kind) const {
    for (const char* k : keys)
      if (has(k)) fail(path_ + "." + k, "an " + kind + " has no such setting");
  }
  template <class F>
  void each(F&& f) const {
    // The callback gets each element with its index in the path, for example paths[0].points[2],
    // so nested errors point at the exact entry.
    if (!j_.is_array()) fail(path_, "expected a list");
    for (std::size_t i = 0; i < j_.size(); ++i) f(Field(j_[i], path_ + "[" + std::to_string(i) + "]"), i);
  }
  std::size_t size() const { return j_.is_array() ? j_.size() : 0; }

  bool boolean() const {
    if (!j_.is_boolean()) fail(path_, "expected true or false");
    return j_.get<bool>();
  }
  float number() const {
    if (!j_.is_number()) fail(path_, "expected a number");
    return j_.get<float>();
  }
  float atLeast(float lo, const char* unit) const {
    const float v = number();
    // Written as a negated comparison so that NaN is refused too.
    if (!(v >= lo)) fail(path_, "must be " + std::string(lo == 0.0f ? "0 or more " : "at least ") + unit);
    return v;
  }
  int integer(int lo, int hi) const {
    // A value such as 3.0 is a float to the JSON library and is refused. The range test runs on
    // the wide type, before the cast to int could cut anything off.
    if (!j_.is_number_integer()) fail(path_, "expected a whole number");
    const long long v = j_.get<long long>();
    if (v < lo || v > hi) fail(path_, "must lie in " + std::to_string(lo) + " … " + std::to_string(hi));
    return static_cast<int>(v);
  }
  std::string text() const {
    if (!j_.is_string()) fail(path_, "expected a text");
    return j_.get<std::string>();
  }
  glm::vec2 vec2() const {
    if (!j_.is_array() || j_.size() != 2) fail(path_, "expected [x, y]");
    return {Field(j_[0], path_ + "[0]").number(), Field(j_[1], path_ + "[1]").number()};
  }
  glm::vec3 vec3() const {
    if (!j_.is_array() || j_.size() != 3) fail(path_, "expected [x, y, z]");
    glm::vec3 v;
    for (int i = 0; i < 3; ++i) v[i] = Field(j_[i], path_ + "[" + std::to_string(i) + "]").number();
    return v;
  }
  // [x, z] on the water, or [x, y, z], as everywhere in the level files.
  glm::vec3 place() const {
    // Two numbers lie on the water plane: [12, -5] becomes (12, 0, -5).
    if (j_.is_array() && j_.size() == 2)
      return {Field(j_[0], path_ + "[0]").number(), 0.0f, Field(j_[1], path_ + "[1]").number()};
    if (!j_.is_array() || j_.size() != 3) fail(path_, "expected [x, z] or [x, y, z]");
    return vec3();
  }
  // The array's length is deduced from the table passed in. Matching is case-sensitive, and the
  // names passed over are gathered so that a failure can list them: "slow" for timeValue gives
  // "'slow' is not one of time, speed".
  template <class E, std::size_t N>
  E oneOf(const std::pair<const char*, E> (&names)[N]) const {
    const std::string t = text();
    std::string list;
    for (const auto& [name, value] : names) {
      if (t == name) return value;
      list += (list.empty() ? "" : ", ") + std::string(name);
    }
    fail(path_, "'" + t + "' is not one of " + list);
  }
  // Axis letters, each at most once: "Y", "XZ".
  Axis axes() const {
    const std::string t = text();
    Axis set = Axis::None;
    for (char c : t) {
      const Axis a = c == 'X' ? Axis::X : c == 'Y' ? Axis::Y : c == 'Z' ? Axis::Z : Axis::None;
      // "XZ" gives 2 | 8 = 10, while "XX" fails on its second letter because that axis is already
      // in the set. Lower-case letters fail as well; an empty text gives None.
      if (a == Axis::None || hasAxis(set, a)) fail(path_, "expected axis letters X, Y, Z, each at most once");
      set = set | a;
    }
    return set;
  }

 private:
  const json& j_;
  std::string path_;
};

constexpr std::pair<const char*, MoverKind> kKinds[] = {
    {"hoMove", MoverKind::hoMove}, {"hoMoveCar", MoverKind::hoMoveCar}, {"iMove", MoverKind::iMove}};
constexpr std::pair<const char*, TimeValue> kTimeValues[] = {{"time", TimeValue::time},
                                                             {"speed", TimeValue::speed}};
constexpr std::pair<const char*, LoopType> kLoops[] = {{"none", LoopType::none},
                                                       {"loop", LoopType::loop},
                                                       {"pingPong", LoopType::pingPong},
                                                       {"random", LoopType::random}};
constexpr std::pair<const char*, PathType> kPathTypes[] = {{"linear", PathType::linear},
                                                           {"curved", PathType::curved}};

using engine::Ease;
// The spellings level files may use for an easing; easeNamed compares them exactly.
constexpr std::pair<const char*, Ease> kEases[] = {
    {"Linear", Ease::Linear},           {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},         {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad},           {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},     {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},       {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart},         {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart},   {"InQuint", Ease::InQuint},
    {"OutQuint", Ease::OutQuint},       {"InOutQuint", Ease::InOutQuint},
    {"InExpo", Ease::InExpo},           {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo},     {"InCirc", Ease::InCirc},
    {"OutCirc", Ease::OutCirc},         {"InOutCirc", Ease::InOutCirc},
    {"InBack", Ease::InBack},           {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},     {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic},   {"InOutElastic", Ease::InOutElastic},
    {"InBounce", Ease::InBounce},       {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce}, {"Spring", Ease::Spring}};

PathData readPath(const Field& f) {
  f.onlyKeys({"name", "points", "closed"});
  PathData p;
  p.name = f.at("name").text();
  if (p.name.empty()) fail(f.path() + ".name", "must not be empty");
  const Field points = f.at("points");
  points.each([&](const Field& pt, std::size_t) { p.points.push_back(pt.place()); });
  // Checked after the points are read, so a malformed point is reported before a short list.
  if (p.points.size() < 2) fail(points.path(), "a path needs at least 2 points");
  if (auto c = f.optional("closed")) p.closed = c->boolean();
  return p;
}

WaypointMessage readMessage(const Field& f) {
  f.onlyKeys({"message", "object", "text", "num", "vect2", "vect3"});
  WaypointMessage m;
  m.message = f.at("message").text();
  if (m.message.empty()) fail(f.path() + ".message", "must not be empty");
  // Each argument key sets type, so with two of them the last would win; the count turns that into
  // an error. With none, type keeps its default.
  int arguments = 0;
  if (auto a = f.optional("object")) m.type = ValueType::Object, m.object = a->text(), ++arguments;
  if (auto a = f.optional("text")) m.type = ValueType::Text, m.text = a->text(), ++arguments;
  if (auto a = f.optional("num")) m.type = ValueType::Numeric, m.num = a->number(), ++arguments;
  if (auto a = f.optional("vect2")) m.type = ValueType::Vector2, m.vect2 = a->vec2(), ++arguments;
  if (auto a = f.optional("vect3")) m.type = ValueType::Vector3, m.vect3 = a->vec3(), ++arguments;
  if (arguments > 1) fail(f.path(), "a message carries at most one of object, text, num, vect2, vect3");
  return m;
}

TrafficMover readMover(const Field& f) {
  f.onlyKeys({"name",      "look",         "obstacle",        "position",     "heading",
              "mover",     "path",         "speed",           "timeValue",    "loop",
              "stops",     "messages",     "onStart",         "moveToPath",   "orientToPath",
              "sizeToAdd", "ease",         "startPoint",      "walkAnim",     "idleAnim",
              "crossfade", "pathType",     "closePath",       "local",        "lookAhead",
              "lockAxis",  "lockPosition", "carStartForWait", "numberOfLoop", "smoothRotation"});
  TrafficMover t;
  t.name = f.at("name").text();
  if (t.name.empty()) fail(f.path() + ".name", "must not be empty");
  t.look = f.at("look").text();
  if (auto r = f.optional("obstacle")) t.obstacle = r->boolean();
  if (auto r = f.optional("position")) t.position = r->place();
  if (auto r = f.optional("heading")) t.heading = r->number();

  MoverData& m = t.mover;
  m.kind = f.at("mover").oneOf(kKinds);
  // onlyKeys above accepts the settings of all kinds together; here those foreign to the chosen
  // kind are refused. smoothRotation belongs to iMove alone, numberOfLoop to hoMoveCar alone.
  if (m.kind == MoverKind::iMove)
    f.notFor(
        {"pathType", "closePath", "local", "lookAhead", "lockPosition", "carStartForWait", "numberOfLoop"},
        "iMove");
  else
    f.notFor({"smoothRotation"}, m.kind == MoverKind::hoMove ? "hoMove" : "hoMoveCar");
  if (m.kind == MoverKind::hoMove) f.notFor({"numberOfLoop"}, "hoMove");

  m.path = f.at("path").text();
  // Has to be read before speed, whose limit depends on it: 0 is accepted as seconds but refused
  // as units per second.
  if (auto r = f.optional("timeValue")) m.timeValue = r->oneOf(kTimeValues);
  if (auto r = f.optional("speed")) {
    m.speed = r->number();
    if (m.timeValue == TimeValue::speed && !(m.speed > 0.0f))
      fail(r->path(), "must be above 0 units per second");
    if (m.timeValue == TimeValue::time && !(m.speed >= 0.0f)) fail(r->path(), "must be 0 or more seconds");
  }
  if (auto r = f.optional("loop")) m.loop = r->oneOf(kLoops);
  if (auto r = f.optional("stops"))
    r->each([&](const Field& s, std::size_t) { m.stops.push_back(s.atLeast(0.0f, "seconds")); });
  if (auto r = f.optional("messages"))
    r->each([&](const Field& w, std::size_t) {
      // A waypoint gets its list even when that is empty, so positions match the waypoints: [[],
      // [m]] puts m on waypoint 1. The reference stays valid because the outer list does not grow
      // while the inner one is read.
      std::vector<WaypointMessage>& list = m.messages.emplace_back();
      w.each([&](const Field& msg, std::size_t) { list.push_back(readMessage(msg)); });
    });
  if (auto r = f.optional("onStart")) m.onStart = r->boolean();
  if (auto r = f.optional("moveToPath")) m.moveToPath = r->boolean();
  if (auto r = f.optional("orientToPath")) m.orientToPath = r->boolean();
  if (auto r = f.optional("sizeToAdd")) m.sizeToAdd = r->number();
  if (auto r = f.optional("ease")) {
    const std::optional<Ease> e = easeNamed(r->text());
    if (!e) fail(r->path(), "'" + r->text() + "' is not an easing (Linear, InOutSine, OutQuad, … Spring)");
    m.ease = *e;
  }
  // Rejects negatives; the real upper bound depends on the path and is checked in readTraffic.
  if (auto r = f.optional("startPoint")) m.startPoint = r->integer(0, 100000);
  if (auto r = f.optional("walkAnim")) m.walkAnim = r->text();
  if (auto r = f.optional("idleAnim")) m.idleAnim = r->text();
  if (auto r = f.optional("crossfade")) m.crossfade = r->boolean();
  if (auto r = f.optional("pathType")) m.pathType = r->oneOf(kPathTypes);
  if (auto r = f.optional("closePath")) m.closePath = r->boolean();
  if (auto r = f.optional("local")) m.local = r->boolean();
  if (auto r = f.optional("lookAhead")) {
    m.lookAhead = r->number();
    if (!(m.lookAhead >= 0.0f && m.lookAhead <= 1.0f))
      fail(r->path(), "must lie in 0 … 1 (a share of the path)");
  }
  if (auto r = f.optional("lockAxis")) {
    m.lockAxis = r->axes();
    // axes has refused repeated letters, so the text's length is the number of axes.
    if (m.kind == MoverKind::iMove && r->text().size() > 1)
      fail(r->path(), "an iMove locks at most one axis");
  }
  if (auto r = f.optional("lockPosition")) m.lockPosition = r->axes();
  if (auto r = f.optional("carStartForWait")) m.carStartForWait = r->atLeast(0.0f, "seconds");
  if (auto r = f.optional("numberOfLoop")) m.numberOfLoop = r->integer(0, 100000);
  if (auto r = f.optional("smoothRotation")) m.smoothRotation = r->atLeast(0.0f, "seconds");
  return t;
}

}  // namespace

std::optional<engine::Ease> easeNamed(const std::string& name) {
  for (const auto& [n, e] : kEases)
    if (name == n) return e;
  return std::nullopt;
}

std::optional<TrafficData> readTraffic(const json& paths, const json& movers, std::string* error) {
  try {
    TrafficData d;
    // A level without traffic may leave either list out (null).
    const json empty = json::array();
    // Both choices are lvalues of the same type, so Field refers to the caller's value or to empty
    // and not to a temporary.
    const Field pathList(paths.is_null() ? empty : paths, "paths");
    pathList.each([&](const Field& p, std::size_t i) {
      d.paths.push_back(readPath(p));
      // Each round adds exactly one path, so i is the index of the one just read and j runs over
      // the earlier ones. Movers find their path by name, so names must be unique.
      for (std::size_t j = 0; j < i; ++j)
        if (d.paths[j].name == d.paths[i].name)
          fail(p.path() + ".name", "'" + d.paths[i].name + "' is used twice");
    });
    const Field moverList(movers.is_null() ? empty : movers, "movers");
    moverList.each([&](const Field& m, std::size_t) {
      TrafficMover t = readMover(m);
      // What can be checked against the path here is, so that the message names the field.
      const PathData* path = nullptr;
      // At most one path matches, since duplicates were refused above. The pointer stays good
      // because d.paths no longer changes.
      for (const PathData& p : d.paths)
        if (p.name == t.mover.path) path = &p;
      if (!path) fail(m.path() + ".path", "no path named '" + t.mover.path + "' in paths");
      const std::size_t n = path->points.size();
      // Shorter lists are accepted; only entries without a waypoint to belong to are refused.
      if (t.mover.stops.size() > n)
        fail(m.path() + ".stops", "more entries than the path's " + std::to_string(n) + " waypoints");
      if (t.mover.messages.size() > n)
        fail(m.path() + ".messages", "more entries than the path's " + std::to_string(n) + " waypoints");
      if (static_cast<std::size_t>(t.mover.startPoint) >= n)
        fail(m.path() + ".startPoint", "the path has waypoints 0 … " + std::to_string(n - 1));
      d.movers.push_back(std::move(t));
    });
    return d;
  } catch (const FieldError& e) {
    // The partly filled d is gone by now, so no half-read data escapes. error is optional and is
    // left alone on success.
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace trawler
