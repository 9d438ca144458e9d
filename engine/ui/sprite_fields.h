#pragma once
// A component that puts pictures on images later, from fields of its own (a switch's on and off pictures),
// names them here, so the check of a built scene (engine/runtime/sprite_check.h) sees them before they show.
#include <string>
#include <vector>

namespace engine {

class NamesSprites {
 public:
  virtual ~NamesSprites() = default;
  // The sprite names its fields hold; empty ones are none.
  virtual std::vector<std::string> spritesNamed() const = 0;
};

}  // namespace engine
