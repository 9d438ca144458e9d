#pragma once
// The load-next-scene routine: writes the scene hand-off at once, waits, then loads a scene by name directly.
// Started by a screen component (startRoutine), it belongs to that screen and so ends with the screen's
// scene: a scene change during the wait means the load never happens.
#include <string>

#include "engine/core/routine.h"

namespace engine {
class World;
}

namespace trawler {

// A wait of 0 lasts until the next frame. When `levelName` is "Loading", the loading scene then loads
// `nextLevelLoad`; otherwise `nextLevelLoad` is only recorded.
engine::Routine RequestToLoadNextScene(engine::World& world, float lTime, std::string levelName,
                                       std::string nextLevelLoad);

}  // namespace trawler
