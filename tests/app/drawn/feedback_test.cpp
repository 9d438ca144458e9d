// Drawn runs of the level's moments (the red clock, the haul's ring, the net up out of the water): the first
// level from a data folder of the test's own, its file changed so the moment comes within seconds, and the
// picture checked where the feedback must show. Where to look is worked out headless from the same scene and
// the same number of frames.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/game_scenes.h"
#include "engine/core/log.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/render/gl/png_io.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "tests/app/drawn/expectations.h"
#include "tests/app/drawn/picture_checks.h"
#include "tests/support/log_capture.h"
#include "tests/support/private_display.h"

namespace fs = std::filesystem;
using nlohmann::json;
using trawler::drawn::Box;
using trawler::drawn::Picture;

namespace {

constexpr glm::ivec2 kScreen{1280, 720};

struct Moment {
  std::string name;
  std::function<void(json&)> change;  // what the level file gets
  std::string script;                 // before the screenshot
  long frames;                        // frames the script runs before it
  std::string element;                // the HUD element to look at, or the object in the 3D view
  glm::vec3 colour;                   // what it must show
  bool inWorld = false;               // `element` is an object of the 3D view: its part above the water
  float tolerance = 0.15f;            // per channel (lit colours vary more)
  long collectAt = -1;  // headless, the frame the collect button is pressed (as the script does)
};

const Moment kMoments[] = {
    // The clock in its last 30 seconds: 33 s of level, 5 s played.
    {"ClockTurnsRed",
     [](json& l) { l["LevelTime"] = 33; },
     "wait 5\n",
     300,
     "Time_text",
     {1.0f, 0.27f, 0.22f}},
    // A spot where the boat starts: the collect button comes, and a press starts the haul and its ring.
    {"HaulRingFills",
     [](json& l) { l["spots"] = json::array({l["boat"]["position"]}); },
     "wait 1\nclick CollectFish_Btn\nwait 2\n",
     60 + 2 + 120,
     "HaulRing",
     {1.0f, 0.84f, 0.25f}},
    // The same haul later on: the net has come up out of the water.
    {"NetAboveTheWater",
     [](json& l) { l["spots"] = json::array({l["boat"]["position"]}); },
     "wait 1\nclick CollectFish_Btn\nwait 3.5\n",
     60 + 2 + 210,
     "FishNet",
     {1.0f, 0.78f, 0.2f},
     true,
     0.3f,
     61},
};

// The screen box of what of the object lies above the water line, empty when none does.
std::optional<Box> aboveWater(engine::World& w, engine::SceneObject& o) {
  engine::Camera* cam = engine::Camera::main(w);
  auto* r = o.getComponent<engine::MeshRenderer>();
  if (!cam || !r) return std::nullopt;
  engine::Bounds wb = r->worldBounds();
  if (wb.max.y <= 0.0f) return std::nullopt;
  wb.min.y = std::max(wb.min.y, 0.0f);
  Box b{glm::vec2(1e9f), glm::vec2(-1e9f)};
  for (int k = 0; k < 8; ++k) {
    const glm::vec3 s = cam->worldToScreenPoint(
        {(k & 1) ? wb.max.x : wb.min.x, (k & 2) ? wb.max.y : wb.min.y, (k & 4) ? wb.max.z : wb.min.z});
    if (s.z > 0.0f) b.min = glm::min(b.min, glm::vec2(s)), b.max = glm::max(b.max, glm::vec2(s));
  }
  if (b.empty()) return std::nullopt;
  return b;
}

void PrintTo(const Moment& m, std::ostream* os) {
  *os << m.name;
}

class DrawnFeedback : public ::testing::TestWithParam<Moment> {
 protected:
  void SetUp() override {
    dir =
        fs::temp_directory_path() / ("trawler-moment-" + std::to_string(::getpid()) + "-" + GetParam().name);
    fs::remove_all(dir);
    fs::copy(DRAWN_DATA_DIR, dir, fs::copy_options::recursive);
    json level = json::parse(std::ifstream(dir / "levels" / "level1.json"));
    GetParam().change(level);
    std::ofstream(dir / "levels" / "level1.json") << level.dump(1);
    setenv("TRAWLER_DATA_DIR", dir.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TRAWLER_DATA_DIR");
    fs::remove_all(dir);
  }

  // The element's box on screen after the same frames headless (shown, if the moment has not shown it yet).
  std::optional<Box> where(const Moment& m) {
    testing_support::LogCapture quiet;  // the twin quiets the log; this puts it back on every way out
    std::unique_ptr<engine::Engine> twin = trawler::drawn::headlessTwin(kScreen);
    engine::Engine& eng = *twin;
    if (!eng.world().loadSceneNow("Level1")) return std::nullopt;
    for (long i = 0; i < m.frames; ++i) {
      if (i == m.collectAt)
        if (engine::SceneObject* b = eng.world().find("CollectFish_Btn"))
          b->getComponent<engine::Button>()->onClick.dispatch();
      eng.frame(eng.fixedFrameDelta());
    }
    engine::SceneObject* o = eng.world().findAny(m.element);
    if (!o) return std::nullopt;
    if (m.inWorld) return aboveWater(eng.world(), *o);
    for (engine::SceneObject* p = o; p; p = p->parent()) p->setActive(true);
    engine::layoutCanvases(eng.world());
    Box b{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (glm::vec2 c : o->getComponent<engine::RectTransform>()->worldCorners())
      b.min = glm::min(b.min, c), b.max = glm::max(b.max, c);
    return b;
  }

  int run(const Moment& m, const fs::path& picture) {
    const fs::path out = fs::path(DRAWN_OUTPUT_DIR) / "pictures";
    fs::create_directories(out);
    const fs::path script = out / (m.name + ".script");
    std::ofstream(script) << m.script << "screenshot " << picture.string() << "\nquit\n";
    fs::remove(picture);
    const testing_support::PrivateDisplay display(kScreen.x, kScreen.y);
    if (!display.started()) {
      std::ofstream(out / (m.name + ".log")) << display.problem() << "\n";
      return -1;
    }
    std::ostringstream cmd;
    cmd << "DISPLAY=" << display.name() << " " << DRAWN_PROBE << " --scene Level1 --width " << kScreen.x
        << " --height " << kScreen.y << " --seed 1 --script " << script << " --trace "
        << (out / (m.name + ".trace.jsonl")) << " >" << (out / (m.name + ".log")) << " 2>&1";
    const int status = std::system(cmd.str().c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir;
};

TEST_P(DrawnFeedback, ShowsWhenItsMomentComes) {
  const Moment& m = GetParam();
  const std::optional<Box> box = where(m);
  ASSERT_TRUE(box) << "no " << m.element << " in the level";
  const fs::path file = fs::path(DRAWN_OUTPUT_DIR) / "pictures" / (m.name + ".png");
  ASSERT_EQ(run(m, file), 0);
  std::string why;
  auto png = engine::gl::readPng(file, &why);
  ASSERT_TRUE(png) << why;
  const Picture pic(std::move(*png));
  const auto px = pic.pixels(*box);
  ASSERT_FALSE(px.empty());
  EXPECT_GT(trawler::drawn::shareNear(px, m.colour, m.tolerance), 0.03f)
      << m.element << " shows " << (m.colour * 255.0f).x << "," << (m.colour * 255.0f).y << ","
      << (m.colour * 255.0f).z << " nowhere in its box";
}

INSTANTIATE_TEST_SUITE_P(Moments, DrawnFeedback, ::testing::ValuesIn(kMoments),
                         [](const ::testing::TestParamInfo<Moment>& i) { return i.param.name; });

}  // namespace
