#include "game/menus/loading.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/core/global_variables.h"

namespace trawler {

void Loading::onCreate() {
  startRoutine(LoadRoutine(), "LoadRoutine");
  if (engine::Image* bar = _ProgressBarSlider.get()) bar->setFillAmount(0.0f);
}

engine::Routine Loading::LoadRoutine() {
  const std::string name = GlobalVariables::of(world()).sSceneToBeLoaded;
  if (name.empty()) co_return;
  engine::log("load scene : " + name);
  _async = world().loadSceneAsync(name);
  std::shared_ptr<engine::AsyncLoad> load = _async;
  auto finished = [load] { return load->isDone(); };
  co_await engine::until(finished);
}

void Loading::onFrame() {
  // The image limits the fill to 0..1: at least a tenth while loading, full from a progress of 0.9.
  if (_async)
    if (engine::Image* bar = _ProgressBarSlider.get()) bar->setFillAmount(_async->progress() + 0.1f);
}

}  // namespace trawler
