/*
 * Hands the object and options to the Tween base and keeps both endpoints.
 */
#include "engine/tween/value_tween.h"

#include <utility>

namespace engine {

ValueTween::ValueTween(SceneObject* object, float from, float to, TweenOptions options)
    : Tween(object, std::move(options)), from_(from), to_(to) {}

}  // namespace engine
