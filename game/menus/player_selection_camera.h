#pragma once
// The boat selection's showcase camera: it glides to a viewing point in front of the boat on show and turns
// toward a look point on it. One finger drags the viewing point within a small box around where it started,
// which swings the camera around the boat. Touches in a margin at the screen's edges do not drag.
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace trawler {

class PlayerSelectionCamera : public engine::ComponentOf<PlayerSelectionCamera> {
 public:
  static constexpr float kPixelsPerUnit = 50.0f;  // drag pixels per unit of the viewing point

  engine::Ref<engine::Transform> _StaticPos;  // fallback viewing point
  engine::Ref<engine::Transform> target;      // look point
  engine::Ref<engine::Transform> _Target;     // viewing point; the drag moves it
  float fHeightDamping = 3.0f;                // position follow rate, per second
  float rotationDamping = 0.0f;               // turn rate, per second
  glm::vec3 _targetStartPos{0.0f};            // working local position of _Target
  float xLowerLimit = 0.0f, xHigherLimit = 0.0f;
  float yLowerLimit = 0.0f, yHigherLimit = 0.0f;
  glm::vec3 _startTouchPoint{0.0f};
  glm::vec3 _currentTouchPoint{0.0f};
  bool _bIsTouch = false;
  // The touch area in screen pixels, set at creation.
  float xTouchLowerPos = 0.0f, xTouchHigherPos = 0.0f;
  float yTouchLowerPos = 0.0f, yTouchHigherPos = 0.0f;

  // Aims at a boat: its viewing point and its look point. Without a viewing point the camera goes to
  // _StaticPos at the slower follow rate 2.
  void ChangeTrainCamera(engine::Transform* _target, engine::Transform* _trainEngineTarget);

 protected:
  void onCreate() override;
  void onFrame() override;

 private:
  void HandleTouch();
  void DragStep();
};

}  // namespace trawler
