/*
 * Turns the settings table into command-line options and keeps one closure for each. Parsing fills
 * the storage those closures share, and applyTo then copies over what was given, so it belongs
 * after the parse.
 */
#include "app/settings_flags.h"

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace trawler::app {

SettingFlags::SettingFlags(CLI::App& cli) {
  for (const engine::SettingInfo& s : engine::settingsTable()) {
    if (!s.flag) continue;
    const std::string help = std::string(s.help) + " (setting " + s.key + ")";
    std::visit(
        [&](auto field) {
          using T = std::remove_reference_t<decltype(engine::SettingsValues{}.*field)>;
          if constexpr (std::is_same_v<T, bool>) {
            // CLI11 writes through a reference while parsing, so the value must outlive this
            // constructor; the closure in given_ keeps it alive.
            auto on = std::make_shared<bool>(false);
            cli.add_flag(s.flag, *on, help);
            given_.push_back([on, field](engine::SettingsValues& v) {
              // The flag can only switch a setting on; left out, it keeps the value already there.
              if (*on) v.*field = true;
            });
          } else {
            auto value = std::make_shared<std::optional<T>>();
            CLI::Option* option = cli.add_option(s.flag, *value, help);
            if constexpr (std::is_arithmetic_v<T>) {
              // Equal bounds mean no range check.
              if (s.min < s.max) option->check(CLI::Range(static_cast<T>(s.min), static_cast<T>(s.max)));
            }
            given_.push_back([value, field](engine::SettingsValues& v) {
              if (*value) v.*field = **value;
            });
          }
        },
        s.field);
  }
}

void SettingFlags::applyTo(engine::SettingsValues& values) const {
  for (const auto& apply : given_) apply(values);
}

}  // namespace trawler::app
