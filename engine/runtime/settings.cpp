#include "engine/runtime/settings.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

// The one table of settings keys: name, how to read it, how to write it.
struct Entry {
  const char* key;
  std::function<bool(SettingsValues&, const json&)> read;  // false: wrong type
  std::function<json(const SettingsValues&)> write;
};

template <class T>
Entry entry(const char* key, T SettingsValues::*field) {
  return Entry{key,
               [field](SettingsValues& v, const json& j) {
                 if constexpr (std::is_same_v<T, bool>) {
                   if (!j.is_boolean()) return false;
                 } else if constexpr (std::is_same_v<T, int>) {
                   if (!j.is_number_integer()) return false;
                 } else if constexpr (std::is_same_v<T, double>) {
                   if (!j.is_number()) return false;
                 } else {
                   if (!j.is_string()) return false;
                 }
                 v.*field = j.get<T>();
                 return true;
               },
               [field](const SettingsValues& v) { return json(v.*field); }};
}

const std::vector<Entry>& entries() {
  static const std::vector<Entry> table = {
      entry("ip_lookup_url", &SettingsValues::ipLookupUrl),
      entry("ca_file", &SettingsValues::caFile),
      entry("mail_suffix", &SettingsValues::mailSuffix),
      entry("download_now_url", &SettingsValues::downloadNowUrl),
      entry("dev_host_policy", &SettingsValues::devPolicyAnswer),
      entry("dev_host_email", &SettingsValues::devEmailAnswer),
      entry("dev_host_account_deletion", &SettingsValues::devAccountDeletionAnswer),
      entry("dev_host_more_games", &SettingsValues::devMoreGamesAnswer),
      entry("sound", &SettingsValues::sound),
      entry("show_fps", &SettingsValues::showFps),
      entry("window_width", &SettingsValues::windowWidth),
      entry("window_height", &SettingsValues::windowHeight),
      entry("fullscreen", &SettingsValues::fullscreen),
      entry("font_file", &SettingsValues::fontFile),
      entry("render_scale", &SettingsValues::renderScale),
  };
  return table;
}

const char* typeName(const json& j) {
  if (j.is_string()) return "a string";
  if (j.is_boolean()) return "a boolean";
  if (j.is_number()) return "a number";
  if (j.is_null()) return "null";
  return "an object or list";
}

}  // namespace

std::filesystem::path Settings::defaultPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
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
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    report("settings: the file is not valid JSON; using the defaults");
    return s;
  }
  if (!doc.is_object()) {
    report("settings: the file must hold one JSON object; using the defaults");
    return s;
  }
  for (auto& [key, value] : doc.items()) {
    const Entry* e = nullptr;
    for (const Entry& candidate : entries())
      if (key == candidate.key) e = &candidate;
    if (!e) {
      report("settings: unknown key '" + key + "' (ignored)");
      continue;
    }
    SettingsValues trial = s.values;
    if (!e->read(trial, value)) {
      json def = e->write(SettingsValues{});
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
      if (old.is_object()) doc = old;
    }
  }
  for (const Entry& e : entries()) doc[e.key] = e.write(values);
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path tmp = file;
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
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    if (error) *error = "cannot replace " + file.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace engine
