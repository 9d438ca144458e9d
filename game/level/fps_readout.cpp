/*
 * Averages frame rates over an interval of real time and writes the mean to a label, using the
 * sibling HUDFPS as its running state; counting goes on while the label is hidden.
 */
#include "game/level/fps_readout.h"

#include <cstdio>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/runtime/settings.h"
#include "game/level/hud_fps.h"

namespace trawler {

void FpsReadout::onCreate() {
  const engine::Settings* settings = world().services().settings;
  shown = settings && settings->values.showFps;
  // Starts with a full interval; left at 0, the first reading would rest on a single frame.
  if (HUDFPS* s = object().getComponent<HUDFPS>()) s->timeleft = s->updateInterval;
  place();
}

void FpsReadout::Toggle() {
  shown = !shown;
  place();
}

void FpsReadout::place() {
  if (engine::Text* t = label.get()) t->object().setActive(shown);
}

void FpsReadout::onFrame() {
  if (const engine::Input* input = world().services().input; input && input->keyWentDown(engine::Key::F))
    Toggle();
  HUDFPS* s = object().getComponent<HUDFPS>();
  // Real time: the rate of drawing, which a paused game keeps.
  const float dt = world().clock().unscaledDeltaTime();
  if (!s || dt <= 0.0f) return;
  s->timeleft -= dt;
  // Sums rates, not times: frames of 0.01 s and 0.02 s give 100 and 50, shown as 75.
  s->accum += 1.0f / dt;
  ++s->frames;
  if (s->timeleft > 0.0f) return;
  if (engine::Text* t = label.get(); t && s->frames > 0) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "FPS %.0f", static_cast<double>(s->accum / static_cast<float>(s->frames)));
    t->text = buf;
  }
  s->timeleft = s->updateInterval;
  s->accum = 0.0f;
  s->frames = 0;
}

}  // namespace trawler
