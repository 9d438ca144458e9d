/*
 * Flips the sound on a button click or a "ToggleSound" message, applying it to the audio service,
 * to this run's settings and to the settings file, then redraws the picture. The click listener
 * lives from onEnable to onDisable. Saving goes through a fresh load of the file, so a failed save
 * leaves the toggle working for the current run.
 */
#include "game/level/sound_toggle.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "engine/runtime/settings.h"
#include "engine/ui/image.h"

namespace trawler {
namespace {

constexpr float kDimmed = 0.5f;

}  // namespace

bool saveSoundSetting(const std::filesystem::path& file, bool on, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (file.empty()) return fail("this run has no settings file");
  // With an error code, exists reports a failure by returning false instead of throwing; the file
  // is then handled as if it were absent.
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    // Whatever the user wrote there is kept until they mend it; rewriting it would lose it.
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    // The parse was told not to throw, so broken text arrives as a discarded value. Valid JSON
    // that is no object, such as [1], is refused as well.
    if (doc.is_discarded() || !doc.is_object())
      return fail(file.string() + " is not a JSON object of settings; it is left as it is");
  }
  // Its problems were reported when the run started.
  engine::Settings onDisk = engine::Settings::load(file, nullptr);
  onDisk.values.sound = on;
  std::string why;
  if (!onDisk.save(&why)) return fail(why);
  return true;
}

bool SoundToggle::receive(std::string_view op, const engine::Value& arg) {
  static const engine::Operations<SoundToggle> ops{{"ToggleSound", &SoundToggle::ToggleSound}};
  return ops.call(*this, op, arg);
}

bool SoundToggle::soundOn() const {
  const engine::Services& s = world().services();
  // The audio service's mute state outranks the settings; with neither present the sound counts as
  // on.
  if (s.audio) return !s.audio->muted();
  return !s.settings || s.settings->values.sound;
}

void SoundToggle::ToggleSound() {
  // Read before anything changes, since soundOn looks at the very state set below.
  const bool on = !soundOn();
  engine::Services& s = world().services();
  if (s.audio) s.audio->setMuted(!on);
  if (s.settings) {
    s.settings->values.sound = on;
    std::string why;
    if (!saveSoundSetting(s.settings->file, on, &why))
      engine::log(std::string("sound ") + (on ? "on" : "off") + " for this run only: " + why);
  }
  show();
}

void SoundToggle::onEnable() {
  auto* button = object().getComponent<engine::Button>();
  if (!button) {
    engine::log("SoundToggle on '" + object().name() + "' has no button to listen to");
    return;
  }
  button_ = button;
  // The listener captures this object, so it must be removed before the object goes; onDisable
  // does so with the id kept here.
  listener_ = button->onClick.addListener([this] { ToggleSound(); });
  show();
}

void SoundToggle::onStart() {
  show();  // again, with the fields as the scene left them
}

void SoundToggle::onDisable() {
  if (engine::Button* button = button_.get()) button->onClick.removeListener(listener_);
  button_.reset();
  listener_ = 0;
}

void SoundToggle::show() {
  auto* image = object().getComponent<engine::Image>();
  if (!image) return;
  const bool on = soundOn();
  // The tint is taken once, before the first dimming. Reading it again later would dim an already
  // dimmed picture: 0.8 becomes 0.4, then 0.2.
  if (!haveColour_) {
    colour_ = image->colour;
    haveColour_ = true;
  }
  if (!soundOnSprite.empty() && !soundOffSprite.empty()) {
    image->sprite = on ? soundOnSprite : soundOffSprite;
    image->colour = colour_;
    return;
  }
  const float k = on ? 1.0f : kDimmed;
  // Alpha is left alone, so the picture darkens without turning more transparent.
  image->colour = {colour_.x * k, colour_.y * k, colour_.z * k, colour_.w};
}

}  // namespace trawler
