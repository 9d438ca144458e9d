/*
 * Maps the settings file to SettingsValues and back. One table of member pointers drives both
 * directions: loading looks up each JSON key in it, and saving walks it from start to end. Loading
 * starts from the defaults and replaces a field only once its value has passed the type check, so
 * bad input costs a message and not the whole load. Saving merges the values over what the file
 * already holds, then swaps the result in through a temporary file.
 */
#include "engine/runtime/settings.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <type_traits>

namespace engine {
namespace {

using nlohmann::json;

// Reads a value of the field's type; false when the JSON value is of another type.
template <class T>
bool readInto(T& out, const json& j) {
  // The check is strict about type: an int field takes 1280 but refuses 1280.0 and true, while a
  // double field takes both 1 and 0.5. `out` is untouched when the check fails.
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) return false;
  } else if constexpr (std::is_same_v<T, int>) {
    if (!j.is_number_integer()) return false;
  } else if constexpr (std::is_same_v<T, double>) {
    if (!j.is_number()) return false;
  } else {
    if (!j.is_string()) return false;
  }
  out = j.get<T>();
  return true;
}

// The pointer type held in the variant selects the readInto instantiation, so a field's C++ type
// alone decides which JSON it accepts.
bool read(const SettingInfo& e, SettingsValues& v, const json& j) {
  return std::visit([&](auto field) { return readInto(v.*field, j); }, e.field);
}

json write(const SettingInfo& e, const SettingsValues& v) {
  return std::visit([&](auto field) { return json(v.*field); }, e.field);
}

// Used for both halves of a type message: the default's type and the offending value's.
const char* typeName(const json& j) {
  if (j.is_string()) return "a string";
  if (j.is_boolean()) return "a boolean";
  if (j.is_number()) return "a number";
  if (j.is_null()) return "null";
  return "an object or list";
}

}  // namespace

// The flags come first, in the order --help lists them.
const std::vector<SettingInfo>& settingsTable() {
  using V = SettingsValues;
  // Built once, on the first call, and constant afterwards, so pointers to its entries stay valid.
  // A row without a flag leaves `flag` and `help` null and can be set from the file alone.
  static const std::vector<SettingInfo> table = {
      {"ip_lookup_url", &V::ipLookupUrl, "--ip-lookup-url", "Address of the IP-lookup service"},
      {"ca_file", &V::caFile, "--ca-file", "Extra certificate authorities for web requests"},
      {"mail_suffix", &V::mailSuffix, "--mail-suffix", "Domain suffix of the support e-mail line"},
      {"download_now_url", &V::downloadNowUrl, "--download-now-url", "The download-now link"},
      {"font_file", &V::fontFile, "--font", "A font file to use for text"},
      {"window_width", &V::windowWidth, "--width", "Window width"},
      {"window_height", &V::windowHeight, "--height", "Window height"},
      {"fullscreen", &V::fullscreen, "--fullscreen", "Start in full screen"},
      {"show_fps", &V::showFps, "--show-fps", "Show the frame rate in levels; F toggles it"},
      {"render_scale", &V::renderScale, "--render-scale",
       "The 3D view's resolution as a share of the window's, 0.25 to 1; 0 lets the renderer choose", 0.0,
       1.0},
      {"dev_host_policy", &V::devPolicyAnswer},
      {"dev_host_email", &V::devEmailAnswer},
      {"dev_host_account_deletion", &V::devAccountDeletionAnswer},
      {"dev_host_more_games", &V::devMoreGamesAnswer},
      {"sound", &V::sound},
  };
  return table;
}

std::filesystem::path Settings::defaultPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
  // A variable that is set but empty counts as unset. With neither XDG_CONFIG_HOME nor HOME, the
  // path is relative to the working directory: ./.config/trawler/settings.json.
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home && *home ? home : ".") / ".config";
  }
  return base / "trawler" / "settings.json";
}

Settings Settings::fromJsonText(const std::string& text, std::vector<std::string>* problems) {
  Settings s;
  auto report = [&](std::string p) {
    if (problems) problems->push_back(std::move(p));
  };
  // The last argument turns exceptions off: malformed text, an empty file included, comes back as
  // a discarded value.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    report("settings: the file is not valid JSON; using the defaults");
    return s;
  }
  if (!doc.is_object()) {
    report("settings: the file must hold one JSON object; using the defaults");
    return s;
  }
  // Keys are judged one by one, so a wrong value leaves the settings read from the other keys in
  // place.
  for (auto& [key, value] : doc.items()) {
    const SettingInfo* e = nullptr;
    for (const SettingInfo& candidate : settingsTable())
      if (key == candidate.key) e = &candidate;
    if (!e) {
      report("settings: unknown key '" + key + "' (ignored)");
      continue;
    }
    SettingsValues trial = s.values;
    if (!read(*e, trial, value)) {
      // The default comes from a fresh SettingsValues. For "window_width": "wide" the message
      // reads: 'window_width' should be a number, not a string; using the default 1280.
      json def = write(*e, SettingsValues{});
      report("settings: '" + key + "' should be " + typeName(def) + ", not " + typeName(value) +
             "; using the default " + def.dump());
      continue;
    }
    s.values = trial;
  }
  return s;
}

Settings Settings::load(const std::filesystem::path& file, std::vector<std::string>* problems) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    Settings s;
    // The path is remembered although there is no file yet, so that a later save() can create it.
    s.file = file;
    return s;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (problems) problems->push_back("settings: cannot read " + file.string() + "; using the defaults");
    Settings s;
    s.file = file;
    return s;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  Settings s = fromJsonText(buf.str(), problems);
  s.file = file;
  return s;
}

bool Settings::save(std::string* error) const {
  // Settings made by fromJsonText() alone have no path, so they cannot be saved until `file` is
  // set.
  if (file.empty()) {
    if (error) *error = "no settings file";
    return false;
  }
  json doc = json::object();
  // Keep keys the user wrote that this version does not know; they were reported when read.
  {
    std::ifstream in(file);
    if (in) {
      json old = json::parse(in, nullptr, false);
      // Old content that is not a JSON object is dropped, and the new file then holds just the
      // table's keys.
      if (old.is_object()) doc = old;
    }
  }
  // Every table entry is written, defaults included, over any value the old file had for that key.
  for (const SettingInfo& e : settingsTable()) doc[e.key] = write(e, values);
  std::error_code ec;
  // An error here is not reported by itself; if the directory is missing, opening the temporary
  // file below fails and gives the reason.
  std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path tmp = file;
  // Appends to the name, giving settings.json.tmp beside the target, so the rename stays within
  // one directory.
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
      if (error) *error = "cannot write " + tmp.string();
      return false;
    }
    out << doc.dump(2) << "\n";
    if (!out.good()) {
      if (error) *error = "cannot write " + tmp.string();
      return false;
    }
  }
  // The stream was closed at the end of the block above, so the rename moves a closed file. Until
  // this step the old settings file is intact.
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    if (error) *error = "cannot replace " + file.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace engine
