#pragma once
// The few UI builders the feature overlay and the switches are made of: a rect, a picture, a label and a
// button, sized in the canvas's reference units (1920 × 1080). Labels never catch taps, so a tap on a
// button's caption reaches the button.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "engine/core/value.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace trawler::feature {

struct Box {
  glm::vec2 anchor{0.5f, 0.5f};  // both anchors at this point of the parent
  glm::vec2 position{0.0f};      // the pivot's offset from the anchor
  glm::vec2 size{100.0f, 100.0f};
  glm::vec2 pivot{0.5f, 0.5f};
};

namespace colour {
inline constexpr glm::vec4 dim{0.0f, 0.0f, 0.0f, 0.6f};  // behind a modal panel; it catches every tap
inline constexpr glm::vec4 panel{0.07f, 0.16f, 0.26f, 0.96f};
inline constexpr glm::vec4 cell{0.13f, 0.27f, 0.40f, 1.0f};
inline constexpr glm::vec4 action{0.16f, 0.52f, 0.78f, 1.0f};
inline constexpr glm::vec4 reward{0.95f, 0.62f, 0.10f, 1.0f};
inline constexpr glm::vec4 highlight{1.0f, 0.85f, 0.30f, 0.55f};
inline constexpr glm::vec4 claimed{0.10f, 0.10f, 0.10f, 0.65f};
inline constexpr glm::vec4 gold{1.0f, 0.85f, 0.35f, 1.0f};
inline constexpr glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace colour

engine::SceneObject& element(engine::World& w, const std::string& name, engine::SceneObject& parent,
                             const Box& box);
// Covers the whole parent.
engine::SceneObject& fullScreen(engine::World& w, const std::string& name, engine::SceneObject& parent);
engine::Image& picture(engine::SceneObject& o, const glm::vec4& tint, const std::string& sprite = "");
engine::Text& label(engine::World& w, const std::string& name, engine::SceneObject& parent, const Box& box,
                    const std::string& text, int fontSize, const glm::vec4& tint = colour::white);
// A coloured button with a centred caption (a child "Text"); an empty caption adds none.
engine::Button& button(engine::World& w, const std::string& name, engine::SceneObject& parent, const Box& box,
                       const std::string& caption, const glm::vec4& tint = colour::action, int fontSize = 36);
// The same, wired in the scene to an operation by name on `target`.
engine::Button& wiredButton(engine::World& w, const std::string& name, engine::SceneObject& parent,
                            const Box& box, const std::string& caption, engine::SceneObject& target,
                            const std::string& operation, engine::Value argument = {});

}  // namespace trawler::feature
