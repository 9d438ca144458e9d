#pragma once
// Small builders the scene builders share: a mesh object with a material, and UI elements on a canvas
// (rect, image, text, button wired to an operation by name). Names are the ones scripts and tests use.
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/value.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/ui/text.h"

namespace engine {
class Image;
class Button;
class RectTransform;
}  // namespace engine

namespace trawler::kit {

// One shared material per name (and colour), so identical objects draw alike and can be batched.
std::shared_ptr<engine::Material> material(const std::string& name, const glm::vec4& colour,
                                           engine::Shading shading = engine::Shading::Lit,
                                           const glm::vec3& emission = glm::vec3(0.0f));

engine::SceneObject& meshObject(engine::World& w, const std::string& name, engine::SceneObject* parent,
                                std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> mat,
                                const glm::vec3& localPosition = glm::vec3(0.0f),
                                const glm::vec3& localEuler = glm::vec3(0.0f),
                                const glm::vec3& localScale = glm::vec3(1.0f));
// The same with a mesh made when first read: for objects that may never be drawn.
engine::SceneObject& meshObject(engine::World& w, const std::string& name, engine::SceneObject* parent,
                                engine::MeshRecipe mesh, std::shared_ptr<engine::Material> mat,
                                const glm::vec3& localPosition = glm::vec3(0.0f),
                                const glm::vec3& localEuler = glm::vec3(0.0f),
                                const glm::vec3& localScale = glm::vec3(1.0f));

// A screen-space canvas (1920 × 1080 reference) named `name`.
engine::SceneObject& canvas(engine::World& w, const std::string& name, int sortOrder = 0);

struct Rect {
  glm::vec2 anchor{0.5f, 0.5f};  // both anchors at one point of the parent
  glm::vec2 position{0.0f};      // the pivot's offset from the anchor
  glm::vec2 size{100.0f, 100.0f};
  glm::vec2 pivot{0.5f, 0.5f};
  bool stretch = false;  // fill the parent (anchors 0,0 to 1,1), position and size then inset
};
// A full-parent rect.
Rect fill();

engine::SceneObject& element(engine::World& w, const std::string& name, engine::SceneObject& parent,
                             const Rect& r);
engine::Image& image(engine::World& w, const std::string& name, engine::SceneObject& parent, const Rect& r,
                     const std::string& sprite, const glm::vec4& colour = glm::vec4(1.0f));
engine::Text& text(engine::World& w, const std::string& name, engine::SceneObject& parent, const Rect& r,
                   const std::string& content, int fontSize = 40, const glm::vec4& colour = glm::vec4(1.0f),
                   engine::Text::Alignment align = engine::Text::Alignment::MiddleCenter);
// A modal card: the object `name` at `r` holds a shade far larger than any screen (it dims the scene and
// takes the taps meant for what is behind), then the card's face; the caller adds the contents after these,
// so they draw over the face. The shade moves with the card, so a card that slides in stays modal.
engine::SceneObject& modalCard(engine::World& w, const std::string& name, engine::SceneObject& parent,
                               const Rect& r, const glm::vec4& colour);

// A button with a picture and an optional label, wired to `operation` on `target` with `argument`.
engine::Button& button(engine::World& w, const std::string& name, engine::SceneObject& parent, const Rect& r,
                       const std::string& sprite, engine::SceneObject& target, const std::string& operation,
                       engine::Value argument = {}, const std::string& label = "",
                       const glm::vec4& colour = glm::vec4(1.0f));

// An icon button whose caption sits under the icon on a plate of its own, so neither covers the other. The
// caption ("<button>_label") lies outside the button's rect and takes no taps.
engine::Button& iconButton(engine::World& w, const std::string& name, engine::SceneObject& parent,
                           const Rect& r, const std::string& sprite, engine::SceneObject& target,
                           const std::string& operation, engine::Value argument, const std::string& label,
                           const glm::vec4& colour);

}  // namespace trawler::kit
