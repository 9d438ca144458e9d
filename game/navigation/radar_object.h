#pragma once
// One entry of the radar's registry: the marker drawn on the radar and the object it stands for.
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"

namespace trawler {

struct RadarObject {
  engine::Ref<engine::Image> icon;         // the marker instance; its object is moved under the radar layer
  engine::Ref<engine::SceneObject> owner;  // the tracked object
};

}  // namespace trawler
