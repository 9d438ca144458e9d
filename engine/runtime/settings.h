#pragma once
// What the game leaves to a setting. One JSON file ($XDG_CONFIG_HOME/trawler/settings.json, absent means
// defaults); most entries also have a command-line flag, which wins. Settings never go into the preference
// store.
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace engine {

struct SettingsValues {
  std::string ipLookupUrl;  // empty: the region lookup fails at once, as designed for builds without one
  std::string caFile;       // an extra CA file for web requests (tests use a local server)
  std::string mailSuffix = "@trawler-games.example";  // domain of the support e-mail line
  std::string downloadNowUrl;  // the boat selection's download-now link; empty hides nothing, opens nothing
  // The development host's answers to the four visibility requests; "-1" hides the control.
  std::string devPolicyAnswer = "1";
  std::string devEmailAnswer = "1";
  std::string devAccountDeletionAnswer = "1";
  std::string devMoreGamesAnswer = "1";
  bool sound = true;
  bool showFps = false;  // the level's frame-rate readout at the start of each level (F toggles it in play)
  int windowWidth = 1280;
  int windowHeight = 720;
  bool fullscreen = false;
  std::string fontFile;  // a font to use instead of the CJK font fontconfig finds
  // The 3D view's resolution as a share of the window's, per axis (0.25 … 1); 0 lets the renderer choose.
  double renderScale = 0.0;
};

// One setting: its key in the file, its field, and its command-line flag with the flag's help. A setting is
// added here and in SettingsValues, nowhere else: the file's reader and writer and the program's flags
// (app/settings_flags.h) all come from this table.
struct SettingInfo {
  using Field = std::variant<std::string SettingsValues::*, bool SettingsValues::*, int SettingsValues::*,
                             double SettingsValues::*>;
  const char* key;
  Field field;
  const char* flag = nullptr;   // none: the file alone sets it; a yes/no flag can only switch it on
  const char* help = nullptr;   // the flag's help; "(setting <key>)" is added to it
  double min = 0.0, max = 0.0;  // a number's accepted range on the command line, when min < max
};

const std::vector<SettingInfo>& settingsTable();

class Settings {
 public:
  // $XDG_CONFIG_HOME/trawler/settings.json, ~/.config/trawler/settings.json when unset.
  static std::filesystem::path defaultPath();

  // Reads the file. A missing file gives the defaults silently; an unreadable or malformed file, an unknown
  // key or a value of the wrong type is reported by name in `problems` and the default is kept.
  static Settings load(const std::filesystem::path& file, std::vector<std::string>* problems);
  static Settings fromJsonText(const std::string& text, std::vector<std::string>* problems);

  // Writes the values back (the pause panel's sound switch is kept here). Returns false with a reason on
  // failure.
  bool save(std::string* error) const;

  SettingsValues values;
  std::filesystem::path file;
};

}  // namespace engine
