#pragma once
// Screen-space layout of the UI: the screen the canvases cover, the order canvases are drawn in, and the
// pass that brings every element's transform up to date with its rect (run before pointer events and
// before drawing; single elements also bring themselves up to date when asked for corners).
#include <glm/vec2.hpp>
#include <vector>

namespace engine {

class World;
class Canvas;

// The screen service's size, or the headless default when the world has none.
glm::vec2 screenSize(World& world);
// Live screen-space canvases (those not inside another canvas), bottom first: ascending sort order,
// ties in creation order. Later ones are drawn over earlier ones.
std::vector<Canvas*> canvasesInDrawOrder(World& world);
// Lays out every active element of every live canvas, parents before children.
void layoutCanvases(World& world);

}  // namespace engine
