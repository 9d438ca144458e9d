#pragma once
// What the menu screens add to the shared prefab kit: their palette, the game manager and the camera every
// screen carries, and the wiring of a button to a screen's dispatcher.
#include <glm/vec4.hpp>

namespace engine {
class World;
class SceneObject;
}  // namespace engine

namespace trawler::ui {

namespace colours {
inline constexpr glm::vec4 sea{0.06f, 0.22f, 0.38f, 1.0f};
inline constexpr glm::vec4 night{0.03f, 0.08f, 0.16f, 1.0f};
inline constexpr glm::vec4 panel{0.97f, 0.95f, 0.90f, 1.0f};
inline constexpr glm::vec4 ink{0.12f, 0.14f, 0.18f, 1.0f};
inline constexpr glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 gold{1.0f, 0.82f, 0.25f, 1.0f};
inline constexpr glm::vec4 orange{0.98f, 0.55f, 0.15f, 1.0f};
inline constexpr glm::vec4 green{0.25f, 0.72f, 0.35f, 1.0f};
inline constexpr glm::vec4 purple{0.55f, 0.35f, 0.85f, 1.0f};
inline constexpr glm::vec4 red{0.85f, 0.22f, 0.20f, 1.0f};
inline constexpr glm::vec4 dim{0.0f, 0.0f, 0.0f, 0.6f};
}  // namespace colours

// The scene's game manager; every scene carries one, so a run may start in any scene (a later scene's copy
// removes itself and the first one stays).
void gameManager(engine::World& world);
// A camera that only clears the screen, for screens that are all UI.
void uiCamera(engine::World& world, const glm::vec4& background);
// One more call of the button's click: the dispatcher `OnClick` of `handler`, with the button's own name.
void wireDispatch(engine::SceneObject& button, engine::SceneObject& handler);

}  // namespace trawler::ui
