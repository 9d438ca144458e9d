#pragma once
// The pause panel's sound switch, on the "pSound" button beside the HUD's own dispatch of that name: each
// click mutes or unmutes every sound and keeps the choice in the settings file ("sound"), so the next run
// starts the same way. Settings never go into the preference store, whose keys the game fixes.
#include <filesystem>
#include <glm/vec4.hpp>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/sprite_fields.h"

namespace trawler {

class SoundToggle : public engine::ComponentOf<SoundToggle>, public engine::NamesSprites {
 public:
  // Sprites of the button's picture with sound on and off. Unless both are given, the picture stays and is
  // dimmed while the sound is off.
  std::string soundOnSprite;
  std::string soundOffSprite;

  SoundToggle() = default;
  // A copy is hooked to its own button when it is enabled, not to the original's.
  SoundToggle(const SoundToggle& o)
      : engine::ComponentOf<SoundToggle>(o),
        soundOnSprite(o.soundOnSprite),
        soundOffSprite(o.soundOffSprite) {}

  // What a click does (also the message "ToggleSound").
  void ToggleSound();
  // Sound is on: the audio service is not muted (without one, what the settings say).
  bool soundOn() const;

  bool receive(std::string_view op, const engine::Value& arg) override;
  std::vector<std::string> spritesNamed() const override { return {soundOnSprite, soundOffSprite}; }

 protected:
  void onEnable() override;
  void onStart() override;
  void onDisable() override;

 private:
  // The picture shows the state the sound is in now.
  void show();

  engine::Ref<engine::Button> button_;
  engine::ClickEvent::ListenerId listener_ = 0;
  bool haveColour_ = false;
  glm::vec4 colour_{1.0f};  // the picture's own tint, dimmed from while off
};

// Stores `on` as the "sound" setting in `file`. The rest of the file is taken as it is on disk, not from
// this run's settings, whose command-line flags must not become permanent; a file that is not a settings
// object is left alone. False with the reason when nothing was written.
bool saveSoundSetting(const std::filesystem::path& file, bool on, std::string* error);

}  // namespace trawler
