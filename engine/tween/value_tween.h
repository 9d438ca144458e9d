#pragma once
// A number running from one value to another; the update callbacks receive it every frame.
#include "engine/tween/tween.h"

namespace engine {

class ValueTween final : public Tween {
 public:
  // `object` may be null: the tween then belongs to no object and runs on game time unless told otherwise.
  ValueTween(SceneObject* object, float from, float to, TweenOptions options);

 protected:
  void begin(SceneObject*) override {}
  float apply(SceneObject*, float f) override { return from_ + (to_ - from_) * f; }
  float land(SceneObject*, bool atEnd) override { return atEnd ? to_ : from_; }
  float extent() const override { return to_ - from_; }

 private:
  float from_;
  float to_;
};

}  // namespace engine
