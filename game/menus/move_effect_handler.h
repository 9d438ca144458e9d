#pragma once
// Slides its object in from an offset each time it is enabled: the object is put `defaultValue` units away
// on one world axis and moves back to its designed place.
#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace trawler {

enum class eMOVE_MODE : std::int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };

class MoveEffectHandler : public engine::ComponentOf<MoveEffectHandler> {
 public:
  eMOVE_MODE _moveMode = eMOVE_MODE::Up;
  float moveTime = 0.0f;
  float moveDelay = 0.0f;
  float defaultValue = 1000.0f;
  glm::vec3 _InitialPosition{0.0f};  // the designed local position, captured at the first enable

 protected:
  void onEnable() override;
};

}  // namespace trawler
