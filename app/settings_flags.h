#pragma once
// The command-line flags of the settings, made from the settings table (engine/runtime/settings.h): each
// setting that has a flag gets it with its help and "(setting <key>)". A flag given wins over the file.
#include <CLI/CLI.hpp>
#include <functional>
#include <vector>

#include "engine/runtime/settings.h"

namespace trawler::app {

class SettingFlags {
 public:
  // Adds the flags to the command line; they are read once it has been parsed.
  explicit SettingFlags(CLI::App& cli);
  // Puts the value of every flag that was given into the settings.
  void applyTo(engine::SettingsValues& values) const;

 private:
  std::vector<std::function<void(engine::SettingsValues&)>> given_;
};

}  // namespace trawler::app
