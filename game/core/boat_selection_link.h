#pragma once
// What the game manager needs of the boat selection screen, which lives in the menus and is built on the
// core: the screen implements this, and the manager finds it among the loaded objects to refresh it after a
// boat is unlocked outside a purchase (a purchase returns its result to the screen, which shows it).
namespace engine {
class World;
}

namespace trawler {

class BoatSelectionScreen {
 public:
  virtual ~BoatSelectionScreen() = default;
  // Refreshes everything shown for the boat on show.
  virtual void ResetData() = 0;
  // The screen's static instance: the first live one among the loaded objects, or null.
  static BoatSelectionScreen* Instance(engine::World& w);
};

}  // namespace trawler
