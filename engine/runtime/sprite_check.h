#pragma once
// The pictures a built scene asks for, checked against the sprite names (engine/ui/sprite_names.h) and the
// textures its cameras draw into. Headless as in a window, so a misspelt name fails where the scene is built
// instead of drawing, unseen, as a plain panel.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

// One message for each image, active or not, whose sprite is neither a sprite's name nor a camera's texture,
// and for each such name a component holds for later (NamesSprites): the scene, the object's path and the
// name.
std::vector<std::string> unknownSpriteNames(const World& world, std::string_view scene);

}  // namespace engine
