// "Loading": a progress bar and a spinning wheel while the scene named in the hand-off loads.
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/menus/loading.h"
#include "game/menus/loading_rotate.h"
#include "game/scenes/ad_triggers.h"
#include "game/scenes/menu_scene_builders.h"
#include "game/scenes/prefab_kit.h"
#include "game/scenes/ui_kit.h"

namespace trawler::scenes {

namespace colours = ui::colours;

void buildLoading(engine::World& world) {
  ui::gameManager(world);
  ui::uiCamera(world, colours::night);
  engine::SceneObject& canvas = kit::canvas(world, "Canvas");
  // Made before the other elements so that they are drawn over it.
  kit::image(world, "Background", canvas, kit::fill(), "", colours::night);
  kit::text(world, "LoadingText", canvas, {{0.5f, 0.5f}, {0, 140}, {1000, 90}}, "加载中…", 56);
  engine::Image& wheel =
      kit::image(world, "LoadingWheel", canvas, {{0.5f, 0.5f}, {0, -20}, {160, 160}}, "spinner");
  // The wheel is decoration, so it takes no taps.
  wheel.raycastTarget = false;
  wheel.object().addComponent<LoadingRotate>();

  engine::Image& track =
      kit::image(world, "ProgressBar", canvas, {{0.5f, 0.0f}, {0, 220}, {1200, 56}}, "pill", colours::dim);
  // A child of the track that stretches over it, so moving or resizing the track carries the bar
  // along.
  engine::Image& fill =
      kit::image(world, "_ProgressBarSlider", track.object(), kit::fill(), "pill", colours::gold);
  // A filled image uncovers the pill from the left without squeezing it: at half progress the left
  // 600 of its 1200 units show.
  fill.type = engine::Image::Type::Filled;
  fill.fillMethod = engine::Image::FillMethod::Horizontal;
  fill.fillOrigin = engine::Image::FillOrigin::Left;

  // The component keeps a pointer to the fill image, so the bar is built first and must live as
  // long as the component.
  world.createObject("Loading").addComponent<Loading>()._ProgressBarSlider = &fill;
  placeLoadingAds(world);
}

}  // namespace trawler::scenes
