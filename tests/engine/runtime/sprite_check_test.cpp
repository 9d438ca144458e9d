#include "engine/runtime/sprite_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/runtime/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite_fields.h"
#include "tests/support/log_capture.h"

namespace {

// Holds a picture for later, as a switch holds its on and off pictures.
struct Switch : engine::ComponentOf<Switch>, engine::NamesSprites {
  std::string on = "sound_on", off = "sound_of";
  std::vector<std::string> spritesNamed() const override { return {on, off}; }
};

void picture(engine::World& w, const std::string& name, engine::SceneObject* parent,
             const std::string& sprite) {
  w.createObject(name, parent).addComponent<engine::Image>().sprite = sprite;
}

// Names as a scene might give them: known ones in their different spellings, a camera's texture, no sprite at
// all, and two misspelt ones, one of them on an inactive template.
void buildPictures(engine::World& w) {
  auto& canvas = w.createObject("Canvas");
  auto& panel = w.createObject("Panel", &canvas);
  picture(w, "Pause", &panel, "btn_pause");
  picture(w, "Coin", &panel, "Icon-Coin");
  picture(w, "Back", &panel, "back");
  picture(w, "Plain", &panel, "");
  picture(w, "Map", &panel, "minimap");
  picture(w, "Icon", &panel, "pauze");
  auto& templates = w.createObject("Templates", &canvas);
  templates.setActive(false);
  picture(w, "Marker", &templates, "marker_sharc");
  w.createObject("MapCamera").addComponent<engine::Camera>().setTargetTexture("minimap", 64, 64);
  w.createObject("Switch", &templates).addComponent<Switch>();
}

TEST(SpriteCheck, AnUnknownNameIsSaidWithItsSceneAndObjectWhenTheSceneIsBuilt) {
  engine::EngineOptions o;
  o.prefsInMemory = true;
  engine::Engine eng(std::move(o));
  eng.world().scenes().add("Pictures", buildPictures);
  testing_support::LogCapture log;
  engine::Log::setEnabled(false);  // as a game switches it off for the rest of its run
  ASSERT_TRUE(eng.world().loadSceneNow("Pictures"));

  const auto problems = engine::unknownSpriteNames(eng.world(), "Pictures");
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_NE(
      problems[0].find("scene 'Pictures': the image on 'Canvas/Panel/Icon' asks for the sprite 'pauze'"),
      std::string::npos)
      << problems[0];
  EXPECT_NE(problems[1].find("'Canvas/Templates/Marker' asks for the sprite 'marker_sharc'"),
            std::string::npos)
      << problems[1];
  EXPECT_NE(problems[2].find("the Switch on 'Canvas/Templates/Switch' asks for the sprite 'sound_of'"),
            std::string::npos)
      << problems[2];
  EXPECT_NE(problems[0].find("engine/ui/sprite_names.h"), std::string::npos) << "says where the names are";
  // The build said the same, headless, with no renderer of its own, and with the log switched off.
  EXPECT_EQ(log.lines, problems);
}

}  // namespace
