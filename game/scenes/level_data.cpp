/*
 * Turns a level's JSON text into a LevelData, checking fields on the way. Control runs from
 * loadLevelFile(), which fetches the text, through parseLevel() to read(), which walks the
 * document with small Reader cursors that know their own path. The first bad field throws, and
 * parseLevel() turns the exception into a message with the file's name, so callers see only an
 * empty result and a text. Optional fields that are absent leave the defaults of the structs in
 * level_data.h.
 */
#include "game/scenes/level_data.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/runtime/data_folder.h"

namespace trawler {
namespace {

using nlohmann::json;

// A field that is not what the format says: carries the field's path for the message.
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A view of one JSON value together with its path, such as "water[0].size[1]", for error messages.
// It keeps a reference to the value, not a copy, so the document must outlive it.
class Reader {
 public:
  Reader(const json& j, std::string path) : j_(j), path_(std::move(path)) {}

  // False also for a value that is no object, so at() reports a missing field there instead of a
  // library error. A field set to null does count as present and then fails its type check.
  bool has(const char* key) const { return j_.is_object() && j_.contains(key); }
  Reader at(const char* key) const {
    if (!has(key)) fail(join(key), "missing");
    return Reader(j_.at(key), join(key));
  }
  std::optional<Reader> optional(const char* key) const {
    if (!has(key)) return std::nullopt;
    return Reader(j_.at(key), join(key));
  }
  // Both bounds are allowed. 5.0 is refused, being stored as a floating-point number. The range is
  // tested before narrowing, so 3000000000 is reported rather than wrapped to a negative int.
  int integer(int lo, int hi) const {
    if (!j_.is_number_integer()) fail(path_, "expected a whole number");
    long long v = j_.get<long long>();
    if (v < lo || v > hi) fail(path_, "must lie in " + std::to_string(lo) + " … " + std::to_string(hi));
    return static_cast<int>(v);
  }
  // Whole numbers pass too: a heading may be written 90 or 90.0.
  float number() const {
    if (!j_.is_number()) fail(path_, "expected a number");
    return j_.get<float>();
  }
  float positive() const {
    float v = number();
    if (!(v > 0.0f)) fail(path_, "must be above 0");
    return v;
  }
  std::string text() const {
    if (!j_.is_string()) fail(path_, "expected a text");
    return j_.get<std::string>();
  }
  glm::vec3 vec3() const {
    if (!j_.is_array() || j_.size() != 3) fail(path_, "expected [x, y, z]");
    glm::vec3 v;
    // Each component gets its own Reader, so an error names the index at fault.
    for (int i = 0; i < 3; ++i) v[i] = Reader(j_[i], path_ + "[" + std::to_string(i) + "]").number();
    return v;
  }
  // [x, z] on the water, or [x, y, z].
  glm::vec3 place() const {
    // The short form puts the point at height 0: [12, -30] becomes (12, 0, -30).
    if (j_.is_array() && j_.size() == 2)
      return {Reader(j_[0], path_ + "[0]").number(), 0.0f, Reader(j_[1], path_ + "[1]").number()};
    return vec3();
  }
  template <class F>
  void each(F&& f) const {
    if (!j_.is_array()) fail(path_, "expected a list");
    for (std::size_t i = 0; i < j_.size(); ++i) f(Reader(j_[i], path_ + "[" + std::to_string(i) + "]"));
  }
  const json& raw() const { return j_; }
  const std::string& path() const { return path_; }
  // Catches misspelt names: without it a wrongly spelt optional field would pass unnoticed and its
  // default be used.
  void onlyKeys(std::initializer_list<const char*> keys) const {
    if (!j_.is_object()) fail(path_, "expected an object");
    for (auto& [k, v] : j_.items()) {
      bool known = false;
      for (const char* want : keys) known = known || k == want;
      if (!known) fail(join(k.c_str()), "unknown field");
    }
  }
  // Never returns, which lets oneOf() end on it without a return value.
  [[noreturn]] static void fail(const std::string& where, const std::string& what) {
    throw FieldError(where + ": " + what);
  }

 private:
  // The root's path is empty, so its fields get no leading dot.
  std::string join(const char* key) const { return path_.empty() ? std::string(key) : path_ + "." + key; }
  const json& j_;
  std::string path_;
};

const char* const kObstacleKinds[] = {"rock", "buoy", "wreck", "pier"};
const char* const kSceneryKinds[] = {"island", "lighthouse", "figure", "house", "tree"};

// Returns the text if it is in the list. Otherwise the message offers the choices, as in
// "obstacles[2].kind: 'reef' is not one of rock, buoy, wreck, pier".
template <std::size_t N>
std::string oneOf(const Reader& r, const char* const (&kinds)[N]) {
  std::string k = r.text();
  for (const char* want : kinds)
    if (k == want) return k;
  std::string list;
  for (const char* want : kinds) list += (list.empty() ? "" : ", ") + std::string(want);
  Reader::fail(r.path(), "'" + k + "' is not one of " + list);
}

LevelData read(const json& doc, const std::string& fileName) {
  Reader root(doc, "");
  // "comment" is accepted here but never read, leaving room for a note at the top level; the inner
  // objects do not allow it.
  root.onlyKeys({"LevelTime", "TargetFishCollection", "SharksToGenerate", "sharkTarget", "boat", "water",
                 "spots", "obstacles", "finish", "scenery", "paths", "movers", "comment"});
  LevelData d;
  d.file = fileName;
  d.LevelTime = root.at("LevelTime").integer(-100000, 100000);
  d.TargetFishCollection = root.at("TargetFishCollection").integer(1, 100000);
  if (auto r = root.optional("SharksToGenerate")) d.SharksToGenerate = r->integer(0, 5000);
  if (auto r = root.optional("sharkTarget")) d.sharkTarget = r->place();
  Reader boat = root.at("boat");
  boat.onlyKeys({"position", "heading"});
  d.boatStart = boat.at("position").place();
  if (auto r = boat.optional("heading")) d.boatHeading = r->number();

  root.at("water").each([&](const Reader& w) {
    w.onlyKeys({"center", "size", "waveFreq1", "waveXMotion1", "waveYMotion1", "waveFreq2", "waveXMotion2",
                "waveYMotion2", "waveFreq3", "waveXMotion3", "waveYMotion3", "waterDragFactor"});
    WaterData water;
    if (auto r = w.optional("center")) water.center = r->vec3();
    if (auto r = w.optional("size")) {
      water.size = r->vec3();
      for (int i = 0; i < 3; ++i)
        if (!(water.size[i] > 0.0f)) Reader::fail(r->path(), "every side must be above 0");
    }
    // An absent key leaves the optional empty, which is how the water component's own default
    // survives; writing 0 in the file is a real value and replaces it.
    auto opt = [&](const char* key, std::optional<float>& out) {
      if (auto r = w.optional(key)) out = r->number();
    };
    opt("waveFreq1", water.waveFreq1);
    opt("waveXMotion1", water.waveXMotion1);
    opt("waveYMotion1", water.waveYMotion1);
    opt("waveFreq2", water.waveFreq2);
    opt("waveXMotion2", water.waveXMotion2);
    opt("waveYMotion2", water.waveYMotion2);
    opt("waveFreq3", water.waveFreq3);
    opt("waveXMotion3", water.waveXMotion3);
    opt("waveYMotion3", water.waveYMotion3);
    if (auto r = w.optional("waterDragFactor")) water.waterDragFactor = r->integer(1, 1000);
    d.water.push_back(water);
  });
  // The key alone is not enough, since an empty list runs the loop above no times. An empty list
  // of spots, by contrast, is accepted.
  if (d.water.empty()) Reader::fail("water", "a level needs at least one body of water");

  root.at("spots").each([&](const Reader& s) {
    SpotData spot;
    // A spot is either an object or a bare place: [12, -30] gives a spot there with the default
    // radius of 3.
    if (s.raw().is_object()) {
      s.onlyKeys({"position", "radius"});
      spot.position = s.at("position").place();
      if (auto r = s.optional("radius")) spot.radius = r->positive();
    } else {
      spot.position = s.place();
    }
    d.spots.push_back(spot);
  });

  if (auto list = root.optional("obstacles"))
    list->each([&](const Reader& o) {
      o.onlyKeys({"kind", "position", "size", "heading", "seed"});
      ObstacleData ob;
      ob.kind = oneOf(o.at("kind"), kObstacleKinds);
      ob.position = o.at("position").place();
      if (auto r = o.optional("size")) {
        // A single number stands for all three sides: 4 gives (4, 4, 4).
        if (r->raw().is_number()) {
          float s = r->positive();
          ob.size = glm::vec3(s);
        } else {
          ob.size = r->vec3();
        }
      }
      if (auto r = o.optional("heading")) ob.heading = r->number();
      // The upper bound, 2 to the power 30, still fits an int.
      if (auto r = o.optional("seed")) ob.seed = r->integer(0, 1 << 30);
      d.obstacles.push_back(ob);
    });

  Reader fin = root.at("finish");
  fin.onlyKeys({"position", "size", "heading"});
  d.finish.position = fin.at("position").place();
  if (auto r = fin.optional("size")) d.finish.size = r->vec3();
  if (auto r = fin.optional("heading")) d.finish.heading = r->number();

  if (auto list = root.optional("scenery"))
    list->each([&](const Reader& s) {
      s.onlyKeys({"kind", "position", "heading", "scale"});
      SceneryData sc;
      sc.kind = oneOf(s.at("kind"), kSceneryKinds);
      sc.position = s.at("position").place();
      if (auto r = s.optional("heading")) sc.heading = r->number();
      if (auto r = s.optional("scale")) sc.scale = r->positive();
      d.scenery.push_back(sc);
    });
  // Only the outer list is checked here, not its entries. It is copied, because the parsed
  // document is gone once parseLevel() returns.
  if (auto r = root.optional("paths")) {
    if (!r->raw().is_array()) Reader::fail("paths", "expected a list");
    d.paths = r->raw();
  }
  if (auto r = root.optional("movers")) {
    if (!r->raw().is_array()) Reader::fail("movers", "expected a list");
    d.movers = r->raw();
  }
  return d;
}

}  // namespace

// A null error pointer is allowed, and the text is left untouched on success, so test the result
// and not the message.
std::optional<LevelData> parseLevel(const std::string& text, const std::string& fileName,
                                    std::string* error) {
  // The last argument turns off parse exceptions; broken JSON comes back as a discarded value
  // instead.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    if (error) *error = fileName + ": not valid JSON";
    return std::nullopt;
  }
  try {
    return read(doc, fileName);
  } catch (const FieldError& e) {
    // Must stay ahead of the std::exception handler, its base class, which takes what the JSON
    // library or the standard library throws.
    if (error) *error = fileName + ": " + e.what();
  } catch (const std::exception& e) {
    if (error) *error = fileName + ": " + e.what();
  }
  return std::nullopt;
}

std::optional<LevelData> loadLevelFile(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = file.string() + ": cannot read the level file";
    return std::nullopt;
  }
  // An empty file yields an empty string, which parseLevel() then reports as not valid JSON.
  std::stringstream s;
  s << in.rdbuf();
  return parseLevel(s.str(), file.string(), error);
}

std::filesystem::path levelDirectory() {
  engine::DataFolderSearch data = engine::findDataFolder();
  // Without a data folder, the first place looked in, so a level's error names where it was sought.
  if (data.found) return *data.found / "levels";
  return data.looked.empty() ? std::filesystem::path("levels") : data.looked.front() / "levels";
}

// Level 3 gives "level3.json" in that folder. Nothing checks that it exists; loadLevelFile()
// reports a file it cannot open.
std::filesystem::path levelFile(int level) {
  return levelDirectory() / ("level" + std::to_string(level) + ".json");
}

}  // namespace trawler
